// See KWinScreenShot.h.
#include "platform/linux/portal/KWinScreenShot.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>

namespace vorneka::linuxshell {
namespace {

// Time limit in milliseconds for KWin's D-Bus answer, used by both the asynchronous and the
// blocking call; the pipe reads in CaptureArea have their own 5000 ms poll limit.
constexpr int kAnswerLimitMs = 5000;

// CaptureArea of the area (logical pixels), the picture to be written into
// the pipe's end `into`; no pointer, the outputs' physical pixels.
QDBusMessage CaptureAreaCall(const Rect& logical, int into) {
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                                     QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                     QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
  const QVariantMap options{{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}};
  // Arguments go in the order left, top, width, height, options, descriptor. Width and height are
  // cast to uint, so callers must pass positive sizes: CaptureArea checks this, and AskGranted
  // passes a 1x1 area.
  call << logical.left << logical.top << uint(logical.width) << uint(logical.height) << options
       << QVariant::fromValue(QDBusUnixFileDescriptor(into));
  return call;
}

}  // namespace

void KWinScreenShot::AskGranted(QObject* context, std::function<void(bool granted)> answered) const {
  int fds[2];
  // Both failures report through a zero-delay timer on context, as the normal path does. So
  // answered never runs inside this call, and it is dropped if context dies first. The pipe is
  // non-blocking because its read end is drained from the event loop.
  if (!bus_.isConnected() || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    QTimer::singleShot(0, context, [answered = std::move(answered)] { answered(false); });
    return;
  }
  // A 1x1 area at the origin is the smallest request. Only whether KWin answers with a size
  // matters; the pixel it sends is drained and thrown away.
  QDBusMessage call = CaptureAreaCall({0, 0, 1, 1}, fds[1]);
  // The watcher is a child of context, so it and its finished connection go away with context.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerLimitMs), context);
  call = {};  // holds a copy of the write end, as the pending call does until it is deleted
  // Once our write end is closed, KWin's copy is the only writer. The read end therefore reaches
  // end-of-file when KWin closes it, and that ends the drain below.
  close(fds[1]);
  // KWin writes the pixel after its answer: the pipe is read to its end, so
  // that KWin never writes into a pipe closed under it.
  auto* drain = new QSocketNotifier(fds[0], QSocketNotifier::Read, context);
  // The read end is closed only when the notifier is destroyed: after end-of-file or a read error
  // below, or together with context.
  QObject::connect(drain, &QObject::destroyed, [fd = fds[0]] { close(fd); });
  QObject::connect(drain, &QSocketNotifier::activated, drain, [drain, fd = fds[0]] {
    char bytes[64];
    const ssize_t n = read(fd, bytes, sizeof bytes);
    // EAGAIN (pipe empty for now) and EINTR wait for the next activation. End-of-file or any other
    // error retires the notifier, whose destruction closes the descriptor.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
      // Disabling it stops further activations before the deferred deletion happens; an
      // end-of-file pipe would otherwise keep signalling readable.
      drain->setEnabled(false);
      drain->deleteLater();
    }
  });
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                   [watcher, answered = std::move(answered)] {
                     // The reply is read before deleteLater. Deletion is deferred, so the watcher
                     // stays valid for the rest of this lambda.
                     const QDBusMessage reply = watcher->reply();
                     watcher->deleteLater();
                     // An error reply, or a reply with no first argument, gives an empty map. Its
                     // width and height read as 0, so answered gets false.
                     const QVariantMap results = reply.type() == QDBusMessage::ReplyMessage
                                                     ? qdbus_cast<QVariantMap>(reply.arguments().value(0))
                                                     : QVariantMap();
                     answered(results.value(QStringLiteral("width")).toInt() > 0 &&
                              results.value(QStringLiteral("height")).toInt() > 0);
                   });
}

Image KWinScreenShot::CaptureArea(const Rect& logical) const {
  // Sizes of zero or less are refused before the uint cast in CaptureAreaCall.
  if (!bus_.isConnected() || logical.width <= 0 || logical.height <= 0) return {};
  int fds[2];
  // Unlike AskGranted, this pipe blocks; poll below bounds each wait instead.
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  QDBusMessage call = CaptureAreaCall(logical, fds[1]);
  // Blocks the calling thread, and its event loop, until KWin answers or kAnswerLimitMs passes.
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kAnswerLimitMs);
  call = {};  // holds a copy of the write end
  close(fds[1]);
  const QVariantMap results =
      reply.type() == QDBusMessage::ReplyMessage ? qdbus_cast<QVariantMap>(reply.arguments().value(0)) : QVariantMap();
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const int stride = results.value(QStringLiteral("stride")).toInt();
  const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
  // The byte count expected is stride times height, computed in qsizetype. For example, width
  // 1920, stride 7680 and height 1080 give 8294400 bytes. A stride under 4 bytes per pixel, or a
  // non-positive size, gives 0, which the check after the loop turns into an empty image.
  const qsizetype size = width > 0 && height > 0 && stride >= width * 4 ? qsizetype(stride) * height : 0;
  QByteArray data(size, Qt::Uninitialized);
  qsizetype got = 0;
  // KWin writes after its answer; never waits past 5 s for it.
  while (got < size) {
    pollfd p{fds[0], POLLIN, 0};
    // A poll timeout or poll error stops reading; the data is then short, and the result is empty.
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(fds[0], data.data() + got, size_t(size - got));
    // A read of 0 means KWin closed its end before sending everything; a negative read is an
    // error. Both stop the loop.
    if (n <= 0) break;
    got += n;
  }
  close(fds[0]);
  if (size == 0 || got < size) return {};
  // The wrapping QImage does not own data, which stays alive until this function returns. The
  // format number from KWin is taken directly as a QImage::Format value.
  const QImage image =
      QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return {};
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Setting the top byte makes every pixel opaque, whatever the converted image holds there.
    for (int x = 0; x < width; ++x) picture.At(x, y) = Pixel(row[x]) | 0xFF000000u;
  }
  return picture;
}

}  // namespace vorneka::linuxshell
