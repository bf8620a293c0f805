// A stand-in desktop portal offering GlobalShortcuts and Screenshot on the
// session bus of a headless sway, for the program's end-to-end tests. In
// the folder named by its argument it writes "portal.ready" once it owns
// the portal's name and "portal.bound" (the preferred trigger asked for)
// once a shortcut is bound; when a file "portal.activate" appears it sends
// Activated for the bound shortcut and removes the file. A Screenshot
// request is answered with a PNG that grim takes of the whole output.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include "platform/linux/portal/PortalScreenshot.h"
#include "portal/StandInPortal.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  vorneka::portaltest::StandInPortal portal(QDBusConnection::sessionBus());
  portal.versions = {{QString::fromLatin1(vorneka::linuxshell::kGlobalShortcutsInterface), 1},
                     {QString::fromLatin1(vorneka::linuxshell::kScreenshotInterface), 2}};
  int shots = 0;
  portal.onScreenshot = [&](const vorneka::portaltest::StandInPortal::Call& call) {
    const QString file = folder + QStringLiteral("/portal-shot-%1.png").arg(++shots);
    QTimer::singleShot(0, [&portal, call, file] {
      const bool taken = QProcess::execute(QStringLiteral("grim"), {file}) == 0;
      portal.Respond(call, taken ? 0 : 2, {{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}});
    });
  };
  const auto put = [&](const QString& name, const QByteArray& text) {
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
  };
  put(QStringLiteral("portal.ready"), "ready\n");
  bool bound = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!bound && !portal.boundShortcuts.isEmpty()) {
      bound = true;
      put(QStringLiteral("portal.bound"),
          portal.boundShortcuts.front().properties.value(QStringLiteral("preferred_trigger")).toString().toUtf8());
    }
    const QString activate = folder + QStringLiteral("/portal.activate");
    if (bound && QFile::exists(activate) && !portal.calls.empty()) {
      QFile::remove(activate);
      portal.Activate(portal.calls.back().sender, portal.sessionPath, QString::fromLatin1(vorneka::linuxshell::kCaptureShortcutId));
    }
  });
  poll.start(20);
  return QCoreApplication::exec();
}
