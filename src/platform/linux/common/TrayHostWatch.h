// Whether the session has a tray for the program's icon, and the moment one
// comes: a tray host for status-notifier items (registered with
// org.kde.StatusNotifierWatcher) or, on X11, the display's own XEmbed tray
// (IDisplayTray). Qt looks for a status-notifier host once, when the
// program's first icon is made, and never again; the icon is therefore made
// only once a tray is there, so that a program started before the desktop's
// panel (from autostart) still gets its icon, and a session without any
// tray (stock GNOME, on Wayland or on Xorg) can be told where the commands
// are instead.
#pragma once

#include <functional>

#include <QObject>

#include "platform/linux/common/DisplayTray.h"

namespace vorneka::linuxshell {

class TrayHostWatch final : public QObject {
  Q_OBJECT

 public:
  // found runs once, from the event loop, when a tray is there (soon after
  // this is made if one is already); absentAtStart runs once, instead, when
  // none is there at the first look. Afterwards the status-notifier
  // watcher's appearing, its hosts' registering and displayTray's
  // announcements (null: the display has no tray of its own) are followed
  // until a tray is found.
  TrayHostWatch(IDisplayTray* displayTray, std::function<void()> found, std::function<void()> absentAtStart);
  ~TrayHostWatch() override;

 private slots:
  void Look();

 private:
  void Found();

  IDisplayTray* const displayTray_;
  std::function<void()> found_;
  std::function<void()> absentAtStart_;
  bool first_ = true;
  bool done_ = false;
};

}  // namespace vorneka::linuxshell
