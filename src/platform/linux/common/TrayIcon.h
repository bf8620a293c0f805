// The notification-area icon and its menu (forms/App/TrayMenu.h), through Qt's tray icon
// (an XEmbed icon on X11 trays, a status-notifier item where the desktop
// offers one). Qt chooses between the two only when the icon is made, so
// the shell makes it once a tray of either kind is there (TrayHostWatch).
// A double click arms once: only the first press of it counts as a click.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "core/Image.h"
#include "forms/App/TrayMenu.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace vorneka::linuxshell {

class TrayIcon {
 public:
  struct Handlers {
    std::function<void()> click;                 // left click on the icon
    std::function<void(TrayCommand)> command;  // a menu item chosen
  };

  TrayIcon(const Image& picture, const std::u16string& tooltip, Handlers handlers);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // The text shown at the right of "Сделать скриншот", e.g. "Ctrl+P"; empty
  // for none.
  void SetShortcutText(const std::u16string& text);

  // A warning notification from the icon, titled with its tooltip. Until
  // a tray has taken the icon it is kept, and shown once one has (looked
  // for at growing intervals while a message waits, never otherwise).
  void ShowMessage(const std::u16string& text);

 private:
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QAction* makeScreenshot_ = nullptr;
  Handlers handlers_;
  std::u16string pendingMessage_;
  std::unique_ptr<QTimer> retry_;
};

}  // namespace vorneka::linuxshell
