// DesktopNotifications for a build without Qt's D-Bus module: the session's
// service cannot be reached, so the shell's tray shows every text.
#include "platform/linux/common/DesktopNotifications.h"

#include <QObject>
#include <QTimer>

namespace vorneka::linuxshell {

DesktopNotifications::DesktopNotifications() : context_(std::make_unique<QObject>()) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Send(const QString&, const QString&, std::function<void()> unavailable) {
  QTimer::singleShot(0, context_.get(), std::move(unavailable));
}

}  // namespace vorneka::linuxshell
