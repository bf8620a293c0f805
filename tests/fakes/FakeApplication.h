// The shell's side of the tray menu and dialogs, recorded.
#pragma once

#include <string>
#include <vector>

#include "fakes/CallLog.h"
#include "ports/IApplication.h"

namespace vorneka {

// Stands in for the shell's side of the tray menu and dialogs: each request appends its own named
// entry to the shared call log for ordering checks, and the texts it receives are kept for
// inspection.
class FakeApplication final : public IApplication {
 public:
  explicit FakeApplication(CallLog& log) : log_(log) {}

  // Starts as a marker text so a test can tell whether SetMakeScreenshotShortcut was ever called.
  std::u16string shortcut = u"(unset)";
  std::vector<std::u16string> notifications;

  void SetMakeScreenshotShortcut(const std::u16string& text) override {
    log_.Add("SetShortcut");
    shortcut = text;
  }
  void ShowSettingsDialog() override { log_.Add("ShowSettings"); }
  void ShowAboutDialog() override { log_.Add("ShowAbout"); }
  void ShowNotification(const std::u16string& text) override {
    log_.Add("Notify");
    notifications.push_back(text);
  }
  void Terminate() override { log_.Add("Terminate"); }

 private:
  CallLog& log_;
};

}  // namespace vorneka
