// The shell's side of the running program on Linux: the tray icon with its
// menu and notifications, the showing of the two dialogs and the end of the
// event loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Image.h"
#include "ports/IApplication.h"
#include "platform/linux/common/FormEvents.h"
#include "platform/linux/common/TrayIcon.h"

namespace vorneka::linuxshell {

class ShellApplication final : public IApplication {
 public:
  // showSettings and showAbout: what "Настройки" and "О программе" show
  // (called only once the forms exist).
  // title: the tray icon's tooltip; events: where its click and menu go.
  ShellApplication(std::u16string title, IFormEvents& events, const Image& trayPicture,
                   std::function<void()> showSettings, std::function<void()> showAbout);
  ~ShellApplication() override;

  // Shows the tray icon with its menu; called once the forms exist.
  void ShowTrayIcon();

  void SetMakeScreenshotShortcut(const std::u16string& text) override;
  void ShowSettingsDialog() override;
  void ShowAboutDialog() override;
  void ShowNotification(const std::u16string& text) override;
  void Terminate() override;

 private:
  const std::u16string title_;
  IFormEvents& events_;
  const Image& trayPicture_;
  std::u16string shortcut_;
  std::u16string pendingNotification_;
  std::unique_ptr<TrayIcon> tray_;
  const std::function<void()> showSettings_;
  const std::function<void()> showAbout_;
};

}  // namespace vorneka::linuxshell
