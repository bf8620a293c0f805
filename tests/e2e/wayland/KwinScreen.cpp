// The eyes on a headless KWin: KWin's own screenshot interface
// (org.kde.KWin.ScreenShot2, granted to executables a desktop entry names
// with X-KDE-DBUS-Restricted-Interfaces) asked for the area X Y W H of
// the layout (logical pixels), without the pointer, in the outputs'
// physical pixels. The picture goes to standard output as a PPM (P6).
// Exit code 1 and a line on stderr when KWin refuses or the answer is bad.
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 5) return 2;
  int fds[2];
  if (pipe(fds) != 0) return 1;
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                     QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
  const QVariantMap options{{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}};
  call << QString::fromLatin1(argv[1]).toInt() << QString::fromLatin1(argv[2]).toInt()
       << QString::fromLatin1(argv[3]).toUInt() << QString::fromLatin1(argv[4]).toUInt() << options
       << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
  close(fds[1]);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    std::fprintf(stderr, "ScreenShot2: %s\n", qPrintable(reply.errorMessage()));
    return 1;
  }
  const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().value(0));
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const int stride = results.value(QStringLiteral("stride")).toInt();
  const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
  // Exactly the picture's bytes: the message keeps a copy of the write end
  // open, so the pipe never ends by itself.
  const qsizetype size = width > 0 && height > 0 && stride >= width ? qsizetype(stride) * height : 0;
  QByteArray data(size, Qt::Uninitialized);
  qsizetype got = 0;
  for (ssize_t n = 1; got < size && n > 0; got += n > 0 ? n : 0) n = read(fds[0], data.data() + got, size_t(size - got));
  if (size == 0 || got < size) {
    std::fprintf(stderr, "ScreenShot2: a bad answer (%dx%d, %lld bytes)\n", width, height, qlonglong(data.size()));
    return 1;
  }
  const QImage image = QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
                           .convertToFormat(QImage::Format_RGB888);
  std::printf("P6\n%d %d\n255\n", width, height);
  for (int y = 0; y < height; ++y) std::fwrite(image.constScanLine(y), 1, std::size_t(width) * 3, stdout);
  return 0;
}
