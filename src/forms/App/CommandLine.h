// The program's command line, the same in both builds: what a start asks
// for, and the texts that --help, --version and a mistyped option print.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorneka {

enum class CommandAction {
  kRun,         // no options: start the program
  kCapture,     // --capture: arm the overlay (the running copy's, else this one's)
  kSettings,    // --settings: open the settings dialog (likewise)
  kAbout,       // --about: open the About dialog (likewise)
  kQuit,        // --quit: end the running copy as the tray's exit does; none: nothing
  kHelp,        // --help: print the usage and end with 0
  kVersion,     // --version: print the version and end with 0
  kUsageError,  // anything else: print the fault and the usage to stderr, end with 2
};

struct Command {
  CommandAction action = CommandAction::kRun;
  std::string fault;  // kUsageError: one line naming the argument not understood
};

// arguments: the command line without the program's name, as given (UTF-8
// on Windows, the bytes given on Linux). Any argument not understood makes
// a usage error, and so do two different requests (--capture, --settings,
// --about, --quit); otherwise --help, then --version, win over a request,
// and a repeated option is the same as one.
Command ReadCommandLine(const std::vector<std::string>& arguments);

// The text --help prints, ending with a line break.
std::string UsageText();
// "vorneka <version>" and a line break; the version comes from the build.
std::string VersionText();

// Exit statuses of the command line's own answers.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 2;

// What a command that ends without starting the program answers (--help,
// --version, a usage error); each build only chooses where it shows it.
struct CommandAnswer {
  bool fault = false;  // a usage error: shown as a warning, on stderr
  std::string lead;    // fault: the line naming what was not understood
  std::string text;    // the usage or the version text
  int exitStatus = kExitSuccess;
};
// nullopt for a command that starts or reaches the program.
std::optional<CommandAnswer> AnswerWithoutRunning(const Command& command);

}  // namespace vorneka
