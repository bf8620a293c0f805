// See WaylandScreenGrab.h.
#include "platform/linux/wayland/WaylandScreenGrab.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "core/Error.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace vorneka::linuxshell {

// One copy's events.
struct WaylandScreenGrab::Copy {
  // Filled by the buffer event with the shm buffer the compositor wants; width stays 0 until that
  // event, which the wait before version 3 takes as the sign that the description came.
  std::uint32_t format = 0;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool described = false;  // the shm buffer it wants is known
  bool ready = false;
  bool failed = false;
  // Only the y-invert bit is read, after the copy has finished.
  std::uint32_t flags = 0;

  // Every listener gets as data the Copy passed to add_listener, which lives on CopyOutput's
  // stack; the frame is destroyed before CopyOutput returns.
  static Copy& Of(void* data) { return *static_cast<Copy*>(data); }
  static void Buffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height,
                     uint32_t stride) {
    Copy& c = Of(data);
    c.format = format;
    c.width = int(width);
    c.height = int(height);
    c.stride = int(stride);
  }
  static void Flags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) { Of(data).flags = flags; }
  static void Ready(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { Of(data).ready = true; }
  static void Failed(void* data, zwlr_screencopy_frame_v1*) { Of(data).failed = true; }
  // Damage and dmabuf descriptions are ignored: only a shm buffer is copied into, and the whole
  // output is read each time.
  static void Damage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
  static void Dmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
  static void BufferDone(void* data, zwlr_screencopy_frame_v1*) { Of(data).described = true; }
};

// Both are null until Ready first makes a buffer, and after a Ready that failed.
WaylandScreenGrab::~WaylandScreenGrab() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
}

// Keeps the previous buffer when the format, size and stride all match, so repeated copies of one
// output allocate nothing; otherwise maps a new memfd shared, so the compositor's copy lands
// straight in pixels_. For example, 1920x1080 with a stride of 7680 gives 8294400 bytes.
bool WaylandScreenGrab::Ready(std::uint32_t format, int width, int height, int stride) {
  if (buffer_ != nullptr && format == format_ && width == width_ && height == height_ && stride == stride_) return true;
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
  buffer_ = nullptr;
  pixels_ = nullptr;
  bytes_ = std::size_t(stride) * std::size_t(height);
  const int fd = memfd_create("vorneka-screen", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* pixels =
      ftruncate(fd, off_t(bytes_)) == 0 ? mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(connection_.Shm(), fd, int(bytes_));
  buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
  wl_shm_pool_destroy(pool);
  // The mapping and the buffer keep the memory, so neither the pool nor the descriptor is needed
  // any longer.
  close(fd);
  pixels_ = static_cast<std::uint32_t*>(pixels);
  format_ = format;
  width_ = width;
  height_ = height;
  stride_ = stride;
  return true;
}

// Takes two waits: first for the buffer description, which is checked and turned into a buffer,
// then for ready or failed after the copy request.
bool WaylandScreenGrab::CopyOutput(wl_output* output) {
  if (connection_.Screencopy() == nullptr) return false;
  static constexpr zwlr_screencopy_frame_v1_listener listener{&Copy::Buffer, &Copy::Flags,  &Copy::Ready,
                                                              &Copy::Failed, &Copy::Damage, &Copy::Dmabuf,
                                                              &Copy::BufferDone};
  if (beforeCopy_) beforeCopy_();
  Copy copy;
  zwlr_screencopy_frame_v1* frame =
      zwlr_screencopy_manager_v1_capture_output(connection_.Screencopy(), 0,
                                                output != nullptr ? output : connection_.Output());
  zwlr_screencopy_frame_v1_add_listener(frame, &listener, &copy);
  connection_.Flush();
  // Version 3 ends the buffer descriptions with buffer_done; before it the
  // shm description is the only one.
  const bool described = connection_.DispatchUntil([&] {
    return copy.failed || (connection_.ScreencopyVersion() >= 3 ? copy.described : copy.width > 0);
  });
  // Only four-byte formats are read, so the stride must hold at least width * 4 bytes; a width
  // still at 0 means no shm description came.
  bool ok = described && !copy.failed && copy.width > 0 && copy.stride >= copy.width * 4 &&
            (copy.format == WL_SHM_FORMAT_XRGB8888 || copy.format == WL_SHM_FORMAT_ARGB8888 ||
             copy.format == WL_SHM_FORMAT_XBGR8888 || copy.format == WL_SHM_FORMAT_ABGR8888) &&
            Ready(copy.format, copy.width, copy.height, copy.stride);
  if (ok) {
    zwlr_screencopy_frame_v1_copy(frame, buffer_);
    connection_.Flush();
    ok = connection_.DispatchUntil([&] { return copy.ready || copy.failed; }) && copy.ready;
  }
  zwlr_screencopy_frame_v1_destroy(frame);
  connection_.Flush();
  // Flags comes before ready, so the bit is known here; Grab reads it only after a successful
  // copy.
  yInverted_ = (copy.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
  return ok;
}

// Tries three sources in order: the frozen picture of the portal path, then readArea_ when there
// is no screen copy, then a screen copy. Area is moved into the source output's pixels: with the
// output at x 1920, a frame area at left 2000 becomes left 80.
Image WaylandScreenGrab::Grab(const Rect& frameArea) {
  // Over every output the area is on one of them (the form keeps a
  // selection within one): read in that one's own pixels.
  const Source source = all_.sourceOf ? all_.sourceOf(frameArea) : Source{};
  const Rect area{frameArea.left - source.origin.x, frameArea.top - source.origin.y, frameArea.width,
                  frameArea.height};
  // Points that map outside the picture stay black; alpha is forced opaque.
  if (frozen_ != nullptr) {
    // The picture may cover every output: the area is in this one's pixels.
    const PictureCut cut = connection_.CutInDesktopPicture(frozen_->Width(), frozen_->Height(), source.output);
    Image picture(area.width, area.height, kBlack);
    for (int y = area.top; y < area.Bottom(); ++y) {
      for (int x = area.left; x < area.Right(); ++x) {
        const Point at = cut.At({x, y});
        if (at.x >= 0 && at.y >= 0 && at.x < frozen_->Width() && at.y < frozen_->Height()) {
          picture.At(x - area.left, y - area.top) = frozen_->At(at.x, at.y) | 0xFF000000u;
        }
      }
    }
    return picture;
  }
  if (connection_.Screencopy() == nullptr && readArea_) {
    // The whole output, cut here as a screen copy is.
    const Image output = readArea_(connection_.OutputLogical(source.output));
    // An empty read fails the same way as a failed copy.
    if (output.Empty()) throw Error(u"Out of system resources");
    Image picture(area.width, area.height, kBlack);
    // Parts of the area beyond the output stay black, e.g. columns past its width.
    const Rect inside = Intersect(area, {0, 0, output.Width(), output.Height()});
    for (int y = inside.top; y < inside.Bottom(); ++y) {
      for (int x = inside.left; x < inside.Right(); ++x) picture.At(x - area.left, y - area.top) = output.At(x, y);
    }
    return picture;
  }
  if (!CopyOutput(source.output)) throw Error(u"Out of system resources");
  Image picture(area.width, area.height, kBlack);
  // In these two formats red sits in the low byte, so red and blue are swapped; in the others the
  // top byte is replaced by opaque alpha.
  const bool swapRedBlue = format_ == WL_SHM_FORMAT_XBGR8888 || format_ == WL_SHM_FORMAT_ABGR8888;
  const Rect inside = Intersect(area, {0, 0, width_, height_});
  for (int y = inside.top; y < inside.Bottom(); ++y) {
    // An inverted copy stores the bottom row first: with a height of 1080, y 0 reads row 1079.
    const int row = yInverted_ ? height_ - 1 - y : y;
    // The stride is in bytes, so each row's start is worked out on bytes before it is read as
    // 32-bit pixels.
    const auto* in = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels_) +
                                                            std::size_t(row) * std::size_t(stride_));
    Pixel* out = picture.Row(y - area.top) + (inside.left - area.left);
    for (int x = 0; x < inside.width; ++x) {
      const std::uint32_t p = in[inside.left + x];
      out[x] = swapRedBlue ? Rgb(BlueOf(p), GreenOf(p), RedOf(p)) : (p | 0xFF000000u);
    }
  }
  return picture;
}

}  // namespace vorneka::linuxshell
