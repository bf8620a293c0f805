// A stand-in desktop notification service (org.freedesktop.Notifications)
// on the session bus of a test's session (a headless sway, or a private bus
// beside Xvfb), for the program's end-to-end tests. Arguments: a folder and how it answers, "answer" (each Notify gets
// its id at once) or "never" (each Notify is kept and never answered, as a
// service stuck starting up would). Either way every Notify is written to
// FOLDER/notifications.log as one line, "APP<tab>SUMMARY<tab>BODY", as it
// comes; "notifications.ready" is written once the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>

#include <vector>

namespace {

class StandInNotifications final : public QDBusVirtualObject {
 public:
  StandInNotifications(QString log, bool answer) : log_(std::move(log)), answer_(answer) {}

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString method = message.member();
    if (method == QLatin1String("GetServerInformation")) {
      connection.send(message.createReply({QStringLiteral("stand-in"), QStringLiteral("vorneka tests"),
                                           QStringLiteral("1"), QStringLiteral("1.2")}));
      return true;
    }
    if (method == QLatin1String("GetCapabilities")) {
      connection.send(message.createReply(QVariant(QStringList{QStringLiteral("body")})));
      return true;
    }
    if (method != QLatin1String("Notify")) {
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), method));
      return true;
    }
    const QVariantList args = message.arguments();
    QFile file(log_);
    if (file.open(QIODevice::Append)) {
      file.write((args.value(0).toString() + QLatin1Char('\t') + args.value(3).toString() + QLatin1Char('\t') +
                  args.value(4).toString() + QLatin1Char('\n'))
                     .toUtf8());
    }
    if (answer_) {
      connection.send(message.createReply(QVariant(uint(++shown_))));
    } else {
      message.setDelayedReply(true);
      kept_.push_back(message);  // answered never
    }
    return true;
  }

 private:
  QString log_;
  bool answer_;
  uint shown_ = 0;
  std::vector<QDBusMessage> kept_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  StandInNotifications service(folder + QStringLiteral("/notifications.log"), QByteArray(argv[2]) == "answer");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service) ||
      !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
    return 1;
  }
  QFile ready(folder + QStringLiteral("/notifications.ready"));
  if (ready.open(QIODevice::WriteOnly)) ready.write("ready\n");
  return QCoreApplication::exec();
}
