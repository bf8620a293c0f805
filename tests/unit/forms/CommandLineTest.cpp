// The command line both builds read: which action each start asks for, and
// that anything not understood is refused rather than read as something else.
#include "forms/App/CommandLine.h"

#include <gtest/gtest.h>

namespace vorneka {
namespace {

// The cases show the rules: a repeated option counts once, --help wins over any other option,
// --version wins over --capture, two different other requests conflict, and any unknown option or
// bare argument is a usage error, even next to --help.
TEST(CommandLine, EachArgumentListAsksForOneAction) {
  struct Case {
    std::vector<std::string> arguments;
    CommandAction action;
    std::string fault;
  };
  // An empty argument list means a plain run.
  const Case cases[] = {
      {{}, CommandAction::kRun, ""},
      {{"--capture"}, CommandAction::kCapture, ""},
      {{"--capture", "--capture"}, CommandAction::kCapture, ""},
      {{"--help"}, CommandAction::kHelp, ""},
      {{"--capture", "--help"}, CommandAction::kHelp, ""},
      {{"--version"}, CommandAction::kVersion, ""},
      {{"--version", "--help"}, CommandAction::kHelp, ""},
      {{"--capture", "--version"}, CommandAction::kVersion, ""},
      {{"--settings"}, CommandAction::kSettings, ""},
      {{"--about"}, CommandAction::kAbout, ""},
      {{"--quit"}, CommandAction::kQuit, ""},
      {{"--quit", "--quit"}, CommandAction::kQuit, ""},
      {{"--quit", "--help"}, CommandAction::kHelp, ""},
      // Two different requests: which one was meant is not guessed.
      {{"--settings", "--about"},
       CommandAction::kUsageError,
       "options '--settings' and '--about' cannot be given together"},
      {{"--capture", "--capture", "--quit"},
       CommandAction::kUsageError,
       "options '--capture' and '--quit' cannot be given together"},
      // Not understood, wherever it stands: nothing is started or printed
      // on a guess of what was meant.
      {{"--captue"}, CommandAction::kUsageError, "unknown option '--captue'"},
      {{"-h"}, CommandAction::kUsageError, "unknown option '-h'"},
      {{"--capture=now"}, CommandAction::kUsageError, "unknown option '--capture=now'"},
      {{"--help", "--bogus"}, CommandAction::kUsageError, "unknown option '--bogus'"},
      {{"capture"}, CommandAction::kUsageError, "unexpected argument 'capture'"},
      {{""}, CommandAction::kUsageError, "unexpected argument ''"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets make an empty argument visible in failure messages as "[]".
    for (const auto& a : c.arguments) shown += "[" + a + "]";
    const Command command = ReadCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action) << shown;
    EXPECT_EQ(command.fault, c.fault) << shown;
  }
}

TEST(CommandLine, UsageListsEveryOptionAndVersionIsTheProjects) {
  const std::string usage = UsageText();
  for (const char* option : {"--capture", "--settings", "--about", "--quit", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // rfind at position 0 returning 0 is a starts-with check.
  EXPECT_EQ(usage.rfind("Usage: vorneka ", 0), 0u);
  EXPECT_EQ(usage.back(), '\n');
  // The expected text is built by joining the macro's string literal with the literals around it.
  EXPECT_EQ(VersionText(), "vorneka " VORNEKA_TEST_VERSION "\n");
}

// Help, version and usage faults return an answer with text and an exit status; every action that
// starts the program returns an empty optional.
TEST(CommandLine, OnlyHelpVersionAndFaultsAreAnsweredWithoutRunning) {
  EXPECT_EQ(AnswerWithoutRunning({CommandAction::kHelp, {}}).value().text, UsageText());
  EXPECT_EQ(AnswerWithoutRunning({CommandAction::kVersion, {}}).value().exitStatus, kExitSuccess);
  // value() throws on an empty optional, which fails the test instead of reading a missing answer.
  const CommandAnswer fault = AnswerWithoutRunning({CommandAction::kUsageError, "unknown option '-x'"}).value();
  EXPECT_TRUE(fault.fault);
  EXPECT_EQ(fault.lead, "unknown option '-x'");
  EXPECT_EQ(fault.exitStatus, kExitUsage);
  for (CommandAction starts : {CommandAction::kRun, CommandAction::kCapture, CommandAction::kSettings,
                               CommandAction::kAbout, CommandAction::kQuit}) {
    EXPECT_FALSE(AnswerWithoutRunning({starts, {}}).has_value()) << int(starts);
  }
}

}  // namespace
}  // namespace vorneka
