// KWin's ScreenShot2 answering late, for the program's end-to-end tests:
// a bus of its own (a private dbus-daemon) where this stand-in owns
// org.kde.KWin and keeps every CaptureArea unanswered until its Release
// method is called; from then on each is handed to the real KWin on the
// session bus (this executable is granted ScreenShot2 there), with the
// caller's pipe, and KWin's answer is passed back. A program run on the
// private bus thus meets a KWin that is slow to answer, as long as the
// test likes. Argument: a folder, where it writes the bus's configuration,
// "held-kwin.address" (the bus's address, once the name is owned) and
// "held-kwin.log" (one line per call: "asked", "released", "answered").
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>

#include <vector>

namespace {

class HeldScreenShot final : public QDBusVirtualObject {
 public:
  explicit HeldScreenShot(QString log) : log_(std::move(log)) {}

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == QLatin1String("Release")) {
      Log("released");
      released_ = true;
      connection.send(message.createReply());
      for (const QDBusMessage& held : std::exchange(held_, {})) Forward(held, connection);
      return true;
    }
    if (message.member() != QLatin1String("CaptureArea")) return false;
    Log("asked");
    message.setDelayedReply(true);
    if (released_)
      Forward(message, connection);
    else
      held_.push_back(message);
    return true;
  }

 private:
  void Forward(const QDBusMessage& asked, const QDBusConnection& caller) {
    QVariantList arguments = asked.arguments();
    // The options come as a D-Bus argument; sent on as the map they are.
    arguments[4] = qdbus_cast<QVariantMap>(arguments.value(4));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), asked.path(), asked.interface(), asked.member());
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 20000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, watcher, asked, caller] {
      const QDBusMessage reply = watcher->reply();
      watcher->deleteLater();
      Log("answered");
      if (reply.type() == QDBusMessage::ReplyMessage) {
        caller.send(asked.createReply(QVariant(qdbus_cast<QVariantMap>(reply.arguments().value(0)))));
      } else {
        caller.send(asked.createErrorReply(reply.errorName(), reply.errorMessage()));
      }
    });
  }

  void Log(const char* line) const {
    QFile file(log_);
    if (file.open(QIODevice::Append)) file.write(QByteArray(line) + '\n');
  }

  QString log_;
  bool released_ = false;
  std::vector<QDBusMessage> held_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // No service folder: nothing is started on demand on this bus.
  QFile config(folder + QStringLiteral("/held-kwin-bus.conf"));
  if (!config.open(QIODevice::WriteOnly)) return 1;
  config.write(QStringLiteral("<busconfig>\n  <type>session</type>\n  <listen>unix:dir=%1</listen>\n"
                              "  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n")
                   .arg(folder)
                   .toUtf8());
  config.close();
  QProcess daemon;
  daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  QByteArray address;
  while (!address.contains('\n') && daemon.waitForReadyRead(20000)) address += daemon.readAllStandardOutput();
  address = address.trimmed();
  if (address.isEmpty()) return 1;

  HeldScreenShot service(folder + QStringLiteral("/held-kwin.log"));
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("held"));
  if (!bus.registerVirtualObject(QStringLiteral("/org/kde/KWin/ScreenShot2"), &service) ||
      !bus.registerService(QStringLiteral("org.kde.KWin"))) {
    return 1;
  }
  QFile ready(folder + QStringLiteral("/held-kwin.address"));
  if (!ready.open(QIODevice::WriteOnly)) return 1;
  ready.write(address + '\n');
  ready.close();
  const int status = QCoreApplication::exec();
  daemon.terminate();
  daemon.waitForFinished();
  return status;
}
