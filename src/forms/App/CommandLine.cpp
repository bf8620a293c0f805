// See CommandLine.h.
#include "forms/App/CommandLine.h"

#ifndef VORNEKA_VERSION
#error "VORNEKA_VERSION (the project's version) comes from the build"
#endif

namespace vorneka {

Command ReadCommandLine(const std::vector<std::string>& arguments) {
  bool capture = false, help = false, version = false;
  for (const std::string& argument : arguments) {
    if (argument == "--capture") {
      capture = true;
    } else if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      const bool option = argument.rfind('-', 0) == 0;
      return {CommandAction::kUsageError,
              std::string(option ? "unknown option '" : "unexpected argument '") + argument + "'"};
    }
  }
  if (help) return {CommandAction::kHelp, {}};
  if (version) return {CommandAction::kVersion, {}};
  return {capture ? CommandAction::kCapture : CommandAction::kRun, {}};
}

std::string UsageText() {
  return "Usage: vorneka [--capture | --help | --version]\n"
         "A tray-resident tool for taking screenshots of a region of the screen.\n"
         "\n"
         "  --capture   arm the capture overlay, as the hot key does: in the copy\n"
         "              already running (the command then ends at once), else in\n"
         "              the copy this starts\n"
         "  --help      print this text and end\n"
         "  --version   print the program's version and end\n";
}

std::string VersionText() { return std::string("vorneka ") + VORNEKA_VERSION + "\n"; }

}  // namespace vorneka
