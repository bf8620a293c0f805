// See KWinScreenShot.h.
#include "platform/linux/portal/KWinScreenShot.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

namespace vorneka::linuxshell {

Image KWinScreenShot::CaptureArea(const Rect& logical) const {
  if (!bus_.isConnected() || logical.width <= 0 || logical.height <= 0) return {};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                                     QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                     QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
  const QVariantMap options{{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}};
  call << logical.left << logical.top << uint(logical.width) << uint(logical.height) << options
       << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
  const QDBusMessage reply = bus_.call(call, QDBus::Block, 5000);
  call = {};  // holds a copy of the write end
  close(fds[1]);
  const QVariantMap results =
      reply.type() == QDBusMessage::ReplyMessage ? qdbus_cast<QVariantMap>(reply.arguments().value(0)) : QVariantMap();
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const int stride = results.value(QStringLiteral("stride")).toInt();
  const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
  const qsizetype size = width > 0 && height > 0 && stride >= width * 4 ? qsizetype(stride) * height : 0;
  QByteArray data(size, Qt::Uninitialized);
  qsizetype got = 0;
  // KWin writes after its answer; never waits past 5 s for it.
  while (got < size) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(fds[0], data.data() + got, size_t(size - got));
    if (n <= 0) break;
    got += n;
  }
  close(fds[0]);
  if (size == 0 || got < size) return {};
  const QImage image =
      QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return {};
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) picture.At(x, y) = Pixel(row[x]) | 0xFF000000u;
  }
  return picture;
}

}  // namespace vorneka::linuxshell
