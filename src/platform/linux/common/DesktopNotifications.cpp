// See DesktopNotifications.h.
#include "platform/linux/common/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace vorneka::linuxshell {
namespace {

// D-Bus errors that say the session has no notification service at all.
// No answer in time is not one of them: a slow service may still show it.
bool NoService(const QString& error) {
  // The Spawn prefix takes in each error the bus gives when it could not start the service on
  // demand.
  return error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
         error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
         error == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
         error.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn"));
}

}  // namespace

// context_ parents every pending watcher and receives its callbacks, so destroying this object
// deletes calls still under way.
DesktopNotifications::DesktopNotifications() : context_(std::make_unique<QObject>()) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Send(const QString& summary, const QString& body, std::function<void()> unavailable) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    // Posted rather than called, so unavailable never runs inside Send; it is dropped if context_
    // dies first.
    QTimer::singleShot(0, context_.get(), std::move(unavailable));
    return;
  }
  QDBusMessage notify = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.vorneka.Vorneka"));
  // Notify's arguments in order: app name, replaces id 0 for a new notification, no icon, summary,
  // body, no actions, hints, and timeout -1 for the server's default.
  notify.setArguments({QString::fromUtf16(u"Ворнека"), uint(0), QString(), summary, body, QStringList(), hints,
                       int(-1)});
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify), context_.get());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context_.get(),
                   [watcher, unavailable = std::move(unavailable)] {
                     // deleteLater because the watcher is still emitting finished.
                     watcher->deleteLater();
                     // A success or any other error runs nothing.
                     if (watcher->isError() && NoService(watcher->error().name())) unavailable();
                   });
}

}  // namespace vorneka::linuxshell
