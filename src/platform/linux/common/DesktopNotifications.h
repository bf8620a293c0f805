// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), as "Ворнека". Sent
// without waiting for the service: one the bus starts on demand may take
// tens of seconds to answer, and nothing of the program waits for it.
// Where the session has no such service (or no bus, or a build without Qt's
// D-Bus module), `unavailable` runs instead, later, from the event loop;
// the shell then shows the text from its tray icon.
#pragma once

#include <functional>
#include <memory>

#include <QString>

class QObject;

namespace vorneka::linuxshell {

class DesktopNotifications {
 public:
  DesktopNotifications();
  ~DesktopNotifications();
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  // `unavailable` is dropped with this object if the answer comes later.
  void Send(const QString& summary, const QString& body, std::function<void()> unavailable);

 private:
  std::unique_ptr<QObject> context_;  // owns the calls under way
};

}  // namespace vorneka::linuxshell
