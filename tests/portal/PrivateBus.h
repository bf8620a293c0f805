// A D-Bus daemon of the test's own, so a stand-in portal can own the
// portal's name without touching the user's session bus, and so no real
// portal can be started by activation (the daemon knows no services).
// Also the event-loop wait the portal tests share.
#pragma once

#include <chrono>
#include <functional>

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vorneka::portaltest {

class PrivateBus {
 public:
  PrivateBus();  // starts the daemon; Address() is empty when it could not
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const QString& Address() const { return address_; }
  const QString& Failure() const { return failure_; }

  // A new connection to the daemon under a name unique to this object.
  QDBusConnection Connect(const QString& role);

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  QString failure_;
  QStringList names_;
};

// Runs the Qt event loop until `done` holds or `limit` passes; the result
// of `done` at the end. Blocks on the loop between events, no polling.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace vorneka::portaltest
