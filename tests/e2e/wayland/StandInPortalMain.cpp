// A stand-in desktop portal offering GlobalShortcuts and Screenshot on the
// session bus of a headless sway, for the program's end-to-end tests. In
// the folder named by its argument it writes "portal.ready" once it owns
// the portal's name and "portal.bound" (the preferred trigger asked for)
// once a shortcut is bound; when a file "portal.activate" appears it sends
// Activated for the bound shortcut and removes the file. A Screenshot
// request is answered with a PNG that grim takes of the whole output; a
// file "portal.answer" holding a number makes it answer that code instead,
// with no picture, for as long as the file is there; a file "portal.delay"
// holding milliseconds delays the next answer by that long (the user
// thinking over the desktop's question) and is removed. Each answer sent
// adds a line "N CODE FILE" to "portal.answered" (N counts the requests);
// each request as it comes, a line "N" to "portal.asked".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <optional>

#include "platform/linux/portal/PortalScreenshot.h"
#include "portal/StandInPortal.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  vorneka::portaltest::StandInPortal portal(QDBusConnection::sessionBus());
  portal.versions = {{QString::fromLatin1(vorneka::linuxshell::kGlobalShortcutsInterface), 1},
                     {QString::fromLatin1(vorneka::linuxshell::kScreenshotInterface), 2}};
  const auto put = [&](const QString& name, const QByteArray& text, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(mode)) file.write(text);
  };
  // The number a control file holds; nullopt without the file.
  const auto number = [&](const QString& name) -> std::optional<int> {
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().trimmed().toInt();
  };
  int shots = 0;
  portal.onScreenshot = [&](const vorneka::portaltest::StandInPortal::Call& call) {
    const int shot = ++shots;
    const QString file = folder + QStringLiteral("/portal-shot-%1.png").arg(shot);
    const std::optional<int> code = number(QStringLiteral("portal.answer"));
    const int delay = number(QStringLiteral("portal.delay")).value_or(0);
    QFile::remove(folder + QStringLiteral("/portal.delay"));
    put(QStringLiteral("portal.asked"), QByteArray::number(shot) + '\n', QIODevice::Append);
    QTimer::singleShot(delay, [&portal, &put, call, file, code, shot] {
      const int answer = code.value_or(QProcess::execute(QStringLiteral("grim"), {file}) == 0 ? 0 : 2);
      portal.Respond(call, uint(answer),
                     code ? QVariantMap() : QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}});
      put(QStringLiteral("portal.answered"), QStringLiteral("%1 %2 %3\n").arg(shot).arg(answer).arg(file).toUtf8(),
          QIODevice::Append);
    });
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
