// See TrayHostWatch.h.
#include "platform/linux/common/TrayHostWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <utility>

namespace vorneka::linuxshell {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

TrayHostWatch::TrayHostWatch(IDisplayTray* displayTray, std::function<void()> found,
                             std::function<void()> absentAtStart)
    : displayTray_(displayTray), found_(std::move(found)), absentAtStart_(std::move(absentAtStart)) {
  // Watched before the first look, so that a tray coming in between is seen
  // by one or the other.
  if (displayTray_) {
    displayTray_->Watch([this] { QMetaObject::invokeMethod(this, &TrayHostWatch::Look, Qt::QueuedConnection); });
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    // A watcher that appears may have its host already, or get one later:
    // either way it is asked again. The signal is taken from any sender, as
    // the watcher's unique name is not known before it appears.
    auto* appearing = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(appearing, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatch::Look);
    bus.connect(QString(), kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(Look()));
  }
  QTimer::singleShot(0, this, &TrayHostWatch::Look);
}

TrayHostWatch::~TrayHostWatch() {
  if (displayTray_) displayTray_->Watch(nullptr);
}

void TrayHostWatch::Found() {
  done_ = true;
  if (displayTray_) displayTray_->Watch(nullptr);
  found_();
}

void TrayHostWatch::Look() {
  if (done_) return;
  if (displayTray_ && displayTray_->Present()) {
    Found();
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (std::exchange(first_, false)) absentAtStart_();
    return;
  }
  QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get.setArguments({kWatcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
  auto* call = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
    call->deleteLater();
    if (done_) return;
    const QDBusMessage reply = call->reply();
    const bool host = reply.type() == QDBusMessage::ReplyMessage &&
                      reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    const bool first = std::exchange(first_, false);
    if (host) {
      Found();
    } else if (first) {
      absentAtStart_();
    }
  });
}

}  // namespace vorneka::linuxshell
