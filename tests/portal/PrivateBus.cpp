// See PrivateBus.h.
#include "portal/PrivateBus.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

namespace vorneka::portaltest {

// dir_ is created as a member before this body runs. On every failure below, failure_ is set and
// address_ stays empty, which is what SetUp checks.
PrivateBus::PrivateBus() {
  if (!dir_.isValid()) {
    failure_ = QStringLiteral("no temporary folder");
    return;
  }
  const QString config = dir_.filePath(QStringLiteral("bus.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) {
    failure_ = QStringLiteral("cannot write ") + config;
    return;
  }
  // No <servicedir>: nothing can be activated on this bus.
  file.write(QStringLiteral("<busconfig>\n"
                            "  <type>session</type>\n"
                            "  <listen>unix:dir=%1</listen>\n"
                            "  <auth>EXTERNAL</auth>\n"
                            "  <policy context=\"default\">\n"
                            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                            "    <allow eavesdrop=\"true\"/>\n"
                            "    <allow own=\"*\"/>\n"
                            "  </policy>\n"
                            "</busconfig>\n")
                 .arg(dir_.path())
                 .toUtf8());
  // Closing flushes the configuration to disk before the daemon reads it.
  file.close();
  // The daemon goes with the test even when the test is killed.
  daemon_.setProgram(QStringLiteral("setpriv"));
  // --nofork keeps the daemon as QProcess's own child, so terminate() reaches it.
  // --print-address=1 writes its address to standard output.
  daemon_.setArguments({QStringLiteral("--pdeathsig=TERM"), QStringLiteral(VORNEKA_DBUS_DAEMON),
                        QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
  daemon_.setProcessChannelMode(QProcess::SeparateChannels);
  daemon_.start();
  if (!daemon_.waitForStarted(20000)) {
    failure_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
    return;
  }
  // Reads until a whole line is in, or until 20 s pass with no output.
  QByteArray line;
  while (!line.contains('\n') && daemon_.waitForReadyRead(20000)) line += daemon_.readAllStandardOutput();
  // Trimming drops the newline the daemon ends its address with.
  address_ = QString::fromUtf8(line).trimmed();
  if (address_.isEmpty()) failure_ = QStringLiteral("dbus-daemon gave no address: ") + daemon_.readAllStandardError();
}

PrivateBus::~PrivateBus() {
  // Every named connection is dropped before the daemon stops.
  for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
  if (daemon_.state() != QProcess::NotRunning) {
    daemon_.terminate();
    // If TERM does not end the daemon within 20 s, it is killed.
    if (!daemon_.waitForFinished(20000)) daemon_.kill();
    daemon_.waitForFinished(20000);
  }
}

QDBusConnection PrivateBus::Connect(const QString& role) {
  // Qt reuses a connection that already has the same name, so the name carries both the role and
  // this object's address to keep connections apart.
  const QString name = QStringLiteral("portaltest-%1-%2").arg(role).arg(quintptr(this));
  names_ << name;
  return QDBusConnection::connectToBus(address_, name);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  // The timer makes processEvents return at the deadline even when no event arrives.
  QTimer wake;  // ends the last wait for events at the deadline
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    // The wait is at least 1 ms, so the timer never starts with zero or a negative time.
    wake.start(std::max<qint64>(1, deadline.remainingTime()));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace vorneka::portaltest
