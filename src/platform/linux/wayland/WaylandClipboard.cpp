// See WaylandClipboard.h.
#include "platform/linux/wayland/WaylandClipboard.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <csignal>

#include "core/Error.h"

namespace vorneka::linuxshell {

WaylandClipboard::WaylandClipboard(WaylandConnection& connection) : connection_(connection) {
  // A reader that closes its pipe early must end the transfer, not the
  // program.
  std::signal(SIGPIPE, SIG_IGN);
}

WaylandClipboard::~WaylandClipboard() {
  if (source_ != nullptr) wl_data_source_destroy(source_);
  if (device_ != nullptr) wl_data_device_release(device_);
}

void WaylandClipboard::SetImage(const Image& picture) {
  if (connection_.DataDevices() == nullptr) throw Error(u"Cannot open clipboard");
  if (device_ == nullptr) device_ = wl_data_device_manager_get_data_device(connection_.DataDevices(), connection_.Seat());
  // Colours are the low 24 bits; Qt's RGB32 ignores the top byte the same way.
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  if (image.isNull()) throw Error(u"Out of system resources");
  for (int y = 0; y < picture.Height(); ++y) {
    std::copy(picture.Row(y), picture.Row(y) + picture.Width(), reinterpret_cast<Pixel*>(image.scanLine(y)));
  }
  static constexpr wl_data_source_listener listener{&WaylandClipboard::Target, &WaylandClipboard::Send,
                                                    &WaylandClipboard::Cancelled,
                                                    &WaylandClipboard::Dropped, &WaylandClipboard::Finished,
                                                    &WaylandClipboard::Action};
  if (source_ != nullptr) wl_data_source_destroy(source_);
  source_ = wl_data_device_manager_create_data_source(connection_.DataDevices());
  wl_data_source_add_listener(source_, &listener, this);
  wl_data_source_offer(source_, "image/png");
  wl_data_source_offer(source_, "image/bmp");
  wl_data_device_set_selection(device_, source_, connection_.LastInputSerial());
  connection_.Flush();
  picture_ = EncodedPicture(std::move(image));
}

void WaylandClipboard::Send(void* data, wl_data_source*, const char* mimeType, int fd) {
  auto& self = *static_cast<WaylandClipboard*>(data);
  const QByteArray bytes = self.picture_.Bytes(QString::fromLatin1(mimeType));
  // The reader takes it as it comes; a reader that stops reading ends the
  // transfer with an error rather than the program.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, at, std::size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += n;
    left -= n;
  }
  close(fd);
}

void WaylandClipboard::Cancelled(void* data, wl_data_source* source) {
  // Another program's selection replaced ours.
  auto& self = *static_cast<WaylandClipboard*>(data);
  wl_data_source_destroy(source);
  if (self.source_ == source) {
    self.source_ = nullptr;
    self.picture_ = EncodedPicture();
  }
}

}  // namespace vorneka::linuxshell
