// Whether the session has a tray host for status-notifier items (registered
// with org.kde.StatusNotifierWatcher), and the moment one comes. Qt's tray
// icon looks for that host once, when the program's first icon is made,
// and never again; where it is the only kind of tray (Wayland) the icon is
// therefore made only once a host is there, so that a program started
// before the desktop's panel (from autostart) still gets its icon.
#pragma once

#include <functional>

#include <QObject>

namespace vorneka::linuxshell {

class TrayHostWatch final : public QObject {
  Q_OBJECT

 public:
  // found runs once, from the event loop, when a host is there (soon after
  // this is made if one is already); absentAtStart runs once, instead, when
  // none is there at the first look. Afterwards the watcher's appearing and
  // its hosts' registering are followed until a host is found.
  TrayHostWatch(std::function<void()> found, std::function<void()> absentAtStart);
  ~TrayHostWatch() override;

 private slots:
  void Look();

 private:
  std::function<void()> found_;
  std::function<void()> absentAtStart_;
  bool first_ = true;
  bool done_ = false;
};

}  // namespace vorneka::linuxshell
