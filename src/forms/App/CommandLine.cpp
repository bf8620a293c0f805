// See CommandLine.h.
#include "forms/App/CommandLine.h"

#ifndef VORNEKA_VERSION
#error "VORNEKA_VERSION (the project's version) comes from the build"
#endif

namespace vorneka {
namespace {

// Pairs an option's exact spelling with its action; matching is case-sensitive and compares the
// whole argument.
struct Request {
  const char* option;
  CommandAction action;
};
// The options that ask the program (the running copy, else this one) to do one thing.
constexpr Request kRequests[] = {
    {"--capture", CommandAction::kCapture},
    {"--settings", CommandAction::kSettings},
    {"--about", CommandAction::kAbout},
    {"--quit", CommandAction::kQuit},
};

}  // namespace

// Every argument is read before deciding: --help wins over --version, which wins over a request,
// so "--quit --help" prints help; a bad argument returns at once, even after --help. Repeating one
// request is allowed, and no request means kRun.
Command ReadCommandLine(const std::vector<std::string>& arguments) {
  bool help = false, version = false;
  const Request* request = nullptr;
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      help = true;
      continue;
    }
    if (argument == "--version") {
      version = true;
      continue;
    }
    const Request* found = nullptr;
    for (const Request& r : kRequests) {
      if (argument == r.option) found = &r;
    }
    if (found == nullptr) {
      // rfind('-', 0) tests only position 0, that is, whether the argument starts with '-', which
      // picks the wording of the fault.
      const bool option = argument.rfind('-', 0) == 0;
      return {CommandAction::kUsageError,
              std::string(option ? "unknown option '" : "unexpected argument '") + argument + "'"};
    }
    // Two different requests at once: which one was meant is a guess.
    if (request != nullptr && request != found) {
      return {CommandAction::kUsageError,
              std::string("options '") + request->option + "' and '" + found->option + "' cannot be given together"};
    }
    // Pointers into kRequests identify requests, so repeating the same option passes the test
    // above.
    request = found;
  }
  if (help) return {CommandAction::kHelp, {}};
  if (version) return {CommandAction::kVersion, {}};
  return {request != nullptr ? request->action : CommandAction::kRun, {}};
}

std::string UsageText() {
  return "Usage: vorneka [--capture | --settings | --about | --quit | --help | --version]\n"
         "A tray-resident tool for taking screenshots of a region of the screen.\n"
         "\n"
         "  --capture   arm the capture overlay, as the hot key does: in the copy\n"
         "              already running (the command then ends at once), else in\n"
         "              the copy this starts\n"
         "  --settings  open the settings, as the tray menu's item does: in the\n"
         "              copy already running, else in the copy this starts\n"
         "  --about     open \"About\" the same way\n"
         "  --quit      end the running copy as the tray menu's exit does (the\n"
         "              settings are written); with no copy running, do nothing\n"
         "  --help      print this text and end\n"
         "  --version   print the program's version and end\n";
}

// The version macro is appended to a std::string, so it must expand to a narrow string.
std::string VersionText() { return std::string("vorneka ") + VORNEKA_VERSION + "\n"; }

// Help, version and usage errors need no running program and return their text and exit code; the
// first field is true only for kUsageError, the one answer that carries a fault message. Every
// other action returns nullopt and leaves the work to the caller.
std::optional<CommandAnswer> AnswerWithoutRunning(const Command& command) {
  switch (command.action) {
    case CommandAction::kHelp:
      return CommandAnswer{false, {}, UsageText(), kExitSuccess};
    case CommandAction::kVersion:
      return CommandAnswer{false, {}, VersionText(), kExitSuccess};
    case CommandAction::kUsageError:
      return CommandAnswer{true, command.fault, UsageText(), kExitUsage};
    case CommandAction::kRun:
    case CommandAction::kCapture:
    case CommandAction::kSettings:
    case CommandAction::kAbout:
    case CommandAction::kQuit:
      break;
  }
  return std::nullopt;
}

}  // namespace vorneka
