// The shell's side of the tray menu and dialogs, recorded.
#pragma once

#include <string>

#include "fakes/CallLog.h"
#include "platform/Application.h"

namespace vorneka {

class FakeApplication final : public IApplication {
 public:
  explicit FakeApplication(CallLog& log) : log_(log) {}

  std::u16string shortcut = u"(unset)";

  void SetMakeScreenshotShortcut(const std::u16string& text) override {
    log_.Add("SetShortcut");
    shortcut = text;
  }
  void ShowSettingsDialog() override { log_.Add("ShowSettings"); }
  void ShowAboutDialog() override { log_.Add("ShowAbout"); }
  void Terminate() override { log_.Add("Terminate"); }

 private:
  CallLog& log_;
};

}  // namespace vorneka
