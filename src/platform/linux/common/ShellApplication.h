// The shell's side of the running program on Linux: the tray icon with its
// menu and notifications, the showing of the two dialogs and the end of the
// event loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Image.h"
#include "ports/IApplication.h"
#include "platform/linux/common/ErrorBox.h"
#include "platform/linux/common/TrayIcon.h"

namespace vorneka {
class TForm_Background;
}

namespace vorneka::linuxshell {

class ShellApplication final : public IApplication {
 public:
  // showSettings and showAbout: what "Настройки" and "О программе" show
  // (called only once the forms exist).
  ShellApplication(const ErrorBox& errors, const Image& trayPicture, std::function<void()> showSettings,
                   std::function<void()> showAbout);
  ~ShellApplication() override;

  // Binds the tray icon and its menu to the form's handlers and shows the
  // icon; called once the form exists.
  void Attach(TForm_Background& form);

  void SetMakeScreenshotShortcut(const std::u16string& text) override;
  void ShowSettingsDialog() override;
  void ShowAboutDialog() override;
  void ShowNotification(const std::u16string& text) override;
  void Terminate() override;

 private:
  const ErrorBox& errors_;
  const Image& trayPicture_;
  std::u16string shortcut_;
  std::u16string pendingNotification_;
  std::unique_ptr<TrayIcon> tray_;
  const std::function<void()> showSettings_;
  const std::function<void()> showAbout_;
};

}  // namespace vorneka::linuxshell
