// The shell's side of the running program on Linux: the tray icon with its
// menu, the notifications, the showing of the two dialogs and the end of
// the event loop.
//
// A notification goes to the desktop's notification service and, as one
// line, to stderr; where the session has no such service it is shown from
// the tray icon instead (Qt's balloon on an X11 tray).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Image.h"
#include "ports/IApplication.h"
#include "platform/linux/common/DesktopNotifications.h"
#include "platform/linux/common/DisplayTray.h"
#include "platform/linux/common/FormEvents.h"
#include "platform/linux/common/TrayHostWatch.h"
#include "platform/linux/common/TrayIcon.h"

namespace vorneka::linuxshell {

class ShellApplication final : public IApplication {
 public:
  // showSettings and showAbout: what "Настройки" and "О программе" show
  // (called only once the forms exist).
  // title: the tray icon's tooltip; events: where its click and menu go.
  // displayTray: the display's own kind of tray (X11's XEmbed tray), null
  // where there is none (Wayland), beside status-notifier hosts.
  ShellApplication(std::u16string title, IFormEvents& events, const Image& trayPicture, IDisplayTray* displayTray,
                   std::function<void()> showSettings, std::function<void()> showAbout);
  ~ShellApplication() override;

  // Shows the tray icon with its menu once a tray is there (TrayHostWatch);
  // with none at start the user is told once (per user) where the commands
  // are instead. Called once the forms exist.
  void ShowTrayIcon();

  void SetMakeScreenshotShortcut(const std::u16string& text) override;
  void ShowSettingsDialog() override;
  void ShowAboutDialog() override;
  void ShowNotification(const std::u16string& text) override;
  void Terminate() override;

 private:
  void MakeTrayIcon();
  void NoTrayHostAtStart();
  // The text on stderr and to the notification service; the tray icon
  // shows it where there is no such service when trayToo.
  void Notify(const std::u16string& text, bool trayToo);

  const std::u16string title_;
  IFormEvents& events_;
  const Image& trayPicture_;
  IDisplayTray* const displayTray_;
  DesktopNotifications notifications_;
  std::unique_ptr<TrayHostWatch> trayHost_;
  std::u16string shortcut_;
  std::u16string pendingNotification_;
  std::unique_ptr<TrayIcon> tray_;
  const std::function<void()> showSettings_;
  const std::function<void()> showAbout_;
};

}  // namespace vorneka::linuxshell
