// See PortalScreenshot.h.
#include "platform/linux/portal/PortalScreenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QUrl>

namespace vorneka::linuxshell {
namespace {

// A screenshot PNG of several large monitors; anything bigger is not one.
constexpr off_t kMaxFileBytes = off_t(1) << 30;
// Qt refuses to decode above 256 MB by default; three 8K monitors need more.
constexpr int kDecodeLimitMb = 2048;
// File times come from a coarse kernel clock that may lag the clock read
// before the request by a tick; a second covers it with room to spare.
constexpr auto kClockSlack = std::chrono::seconds(1);

// Reads errno when called, so it must follow the failing system call directly, before anything
// else can change errno.
QString Errno(const char* what, const QString& path) {
  return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Turns the file's modification time into a system_clock point, so it can be compared with the
// time taken before the request.
std::chrono::system_clock::time_point ModifiedAt(const struct stat& info) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// Closes its descriptor on every return path; a negative value, from a failed open, is never
// closed. Copying is deleted so one descriptor is never closed twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly the size fstat reported, and retries on EINTR. End-of-file before that size, as
// when the file shrank, or any other error gives false. A size of 0 gives true with empty bytes,
// which then fail to decode.
bool ReadAll(int fd, off_t size, QByteArray& bytes) {
  bytes.resize(qsizetype(size));
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += got;
  }
  return true;
}

// Each row is copied on its own, so the copy does not depend on QImage and Image sharing a row
// stride.
Image ToImage(const QImage& decoded) {
  // RGB32 is 0xffRRGGBB per pixel: the Image layout with alpha forced opaque.
  const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
  Image picture(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(rgb.constScanLine(y));
    std::copy(row, row + rgb.width(), picture.Row(y));
  }
  return picture;
}

}  // namespace

PortalFile LoadPortalFile(const QString& uri, std::chrono::system_clock::time_point asked) {
  PortalFile file;
  const QUrl url(uri, QUrl::StrictMode);
  // Only an empty host or localhost counts as this machine; any other host is a bad URI.
  const bool localHost = url.host().isEmpty() || url.host() == QLatin1String("localhost");
  if (!url.isValid() || url.scheme() != QLatin1String("file") || !localHost) {
    file.result = {PortalOutcome::BadUri, QStringLiteral("not a local file URI: ") + uri};
    return file;
  }
  const QString path = url.toLocalFile();
  const QByteArray native = path.toLocal8Bit();
  // No links followed, and no blocking on a pipe or device the URI might name.
  Descriptor fd(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    file.result = {PortalOutcome::BadUri, Errno("cannot open", path)};
    return file;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    file.result = {PortalOutcome::BadUri, Errno("cannot stat", path)};
    return file;
  }
  // Directories, devices and pipes are refused here, before any read.
  if (!S_ISREG(info.st_mode)) {
    file.result = {PortalOutcome::BadUri, QStringLiteral("not a regular file: ") + path};
    return file;
  }
  // Only a file the portal made for this request is deleted: owned by us, with one link, and
  // modified no earlier than a second before asked. For example, asked at 12:00:00.4 still accepts
  // a file modified at 11:59:59.5.
  const bool madeForUs =
      info.st_uid == ::getuid() && info.st_nlink == 1 && ModifiedAt(info) >= asked - kClockSlack;

  QByteArray bytes;
  // Checked before reading, so no more than 1 GiB is ever allocated for the bytes.
  if (info.st_size > kMaxFileBytes) {
    file.result = {PortalOutcome::Unreadable, QStringLiteral("file too large for a screenshot: ") + path};
  } else if (!ReadAll(fd.Get(), info.st_size, bytes)) {
    file.result = {PortalOutcome::Unreadable, Errno("cannot read", path)};
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kDecodeLimitMb);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
      file.result = {PortalOutcome::Unreadable,
                     QStringLiteral("cannot decode %1: %2").arg(path, reader.errorString())};
    } else {
      file.picture = ToImage(decoded);
      file.result = {PortalOutcome::Done, {}};
    }
  }

  // Removal does not depend on the decode: a file made for us is removed even when it could not be
  // read.
  if (madeForUs) {
    // Only the very file that was read: the name may have been replaced since.
    struct stat now {};
    // The device and inode must match those of the descriptor read above; otherwise the name is
    // left alone.
    if (::lstat(native.constData(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino) {
      file.removed = ::unlink(native.constData()) == 0;
    }
  }
  return file;
}

bool RemoveUnwantedPortalFile(const QString& uri, std::chrono::system_clock::time_point asked) {
  const QUrl url(uri, QUrl::StrictMode);
  const bool localHost = url.host().isEmpty() || url.host() == QLatin1String("localhost");
  if (!url.isValid() || url.scheme() != QLatin1String("file") || !localHost) return false;
  const QByteArray path = url.toLocalFile().toLocal8Bit();
  const int slash = path.lastIndexOf('/');
  // A path with no slash, or one ending in a slash, names no file.
  if (slash < 0 || slash + 1 == path.size()) return false;
  // A file at the root has "/" as its folder.
  const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
  const QByteArray name = path.mid(slash + 1);
  if (name == "." || name == "..") return false;
  // The folder itself no link either; the name is then looked at and
  // removed inside that very folder, so nothing can be swapped in between.
  Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat place {};
  if (dir.Get() < 0 || ::fstat(dir.Get(), &place) != 0) return false;
  // The folder must be ours, and neither group- nor world-writable, so no one else can have put
  // the name there.
  if (place.st_uid != ::getuid() || (place.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  struct stat info {};
  if (::fstatat(dir.Get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // These are the same tests LoadPortalFile uses to decide that a file was made for us.
  if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid() || info.st_nlink != 1 ||
      ModifiedAt(info) < asked - kClockSlack) {
    return false;
  }
  return ::unlinkat(dir.Get(), name.constData(), 0) == 0;
}

PortalScreenshot::PortalScreenshot(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

void PortalScreenshot::Take(Done done, std::chrono::milliseconds timeout) {
  // Taken before the request is sent, as the lower bound for the file's modification time.
  const auto asked = std::chrono::system_clock::now();
  QVariantMap options;
  options.insert(QStringLiteral("modal"), false);
  options.insert(QStringLiteral("interactive"), false);
  // The first argument is the empty parent-window string. Each request gets its number from
  // ++asked_, which the callback compares with abandoned_.
  PortalRequest::Start(bus_, QLatin1String(kScreenshotInterface), QStringLiteral("Screenshot"), {QString()},
                       std::move(options), timeout, this,
                       [this, done = std::move(done), asked, number = ++asked_](PortalResult result,
                                                                                const QVariantMap& results) {
                         // A request numbered at or below abandoned_ was abandoned. For example,
                         // after three requests, Abandon sets abandoned_ to 3, so requests 1 to 3
                         // only have their files removed, and request 4 is delivered.
                         if (number <= abandoned_) {
                           if (result.outcome == PortalOutcome::Done) {
                             RemoveUnwantedPortalFile(results.value(QStringLiteral("uri")).toString(), asked);
                           }
                           return;
                         }
                         if (result.outcome != PortalOutcome::Done) {
                           done(std::move(result), {});
                           return;
                         }
                         // The file is read and decoded on the event-loop thread, inside this
                         // callback.
                         PortalFile file = LoadPortalFile(results.value(QStringLiteral("uri")).toString(), asked);
                         done(std::move(file.result), std::move(file.picture));
                       });
}

// Abandons every request started so far; those started later are delivered as usual.
void PortalScreenshot::Abandon() { abandoned_ = asked_; }

void PortalScreenshot::QueryAvailable(std::function<void(unsigned, PortalResult)> done,
                                      std::chrono::milliseconds timeout) {
  // The version query uses this object as context, so done is dropped if this object is destroyed
  // first.
  QueryPortalVersion(bus_, QLatin1String(kScreenshotInterface), timeout, this, std::move(done));
}

}  // namespace vorneka::linuxshell
