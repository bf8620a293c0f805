// See XBandRead.h.
#include "platform/linux/x11/XBandRead.h"

#include <X11/Xlib-xcb.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "core/Error.h"
#include "platform/linux/x11/XShmImage.h"

namespace vorneka::x11 {

namespace {

// The first band is one batch of the JPEG encoder's rows, so that it starts
// almost at once; each later band doubles, up to about a megabyte, so the
// server stays ahead of the encoder with few requests.
constexpr int kFirstBandRows = 16;
constexpr std::size_t kLargestBandBytes = std::size_t(1) << 20;

}  // namespace

XBandRead::XBandRead(XDisplay& display, std::shared_ptr<XShmImage> image, const Rect& area)
    : xcb_(XGetXCBConnection(display.Get())),
      root_(std::uint32_t(display.Root())),
      image_(std::move(image)),
      hold_(XShmImage::Hold(image_)),
      area_(area) {
  // The first band is small and asked for from here, where Xlib's buffered
  // requests go out before it: the reading thread takes a moment to start,
  // and the encoder waits for these rows.
  const std::uint32_t first = Request(0, std::min(kFirstBandRows, area_.height));
  try {
    thread_ = std::thread([this, first] { Run(first); });
  } catch (const std::system_error&) {
    Run(first);  // no thread to be had: the whole read, here
  }
}

XBandRead::~XBandRead() {
  stop_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

std::uint32_t XBandRead::Request(int first, int rows) {
  const xcb_shm_get_image_cookie_t cookie = xcb_shm_get_image(
      xcb_, root_, std::int16_t(area_.left), std::int16_t(area_.top + first),
      std::uint16_t(area_.width), std::uint16_t(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
      xcb_shm_seg_t(image_->Segment()), std::uint32_t(image_->Offset(first)));
  xcb_flush(xcb_);
  return cookie.sequence;
}

void XBandRead::Run(std::uint32_t firstBand) {
  const std::size_t rowBytes = image_->Offset(1);
  const int largest = int(std::max<std::size_t>(kFirstBandRows, kLargestBandBytes / std::max<std::size_t>(rowBytes, 1)));
  int band = std::min(kFirstBandRows, area_.height);
  int arrived = 0;
  xcb_shm_get_image_cookie_t cookie{firstBand};
  for (;;) {
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(xcb_, cookie, &error);
    const bool ok = reply != nullptr;  // none: an X error, or the connection is gone
    std::free(reply);
    std::free(error);
    if (ok) arrived += band;
    // Release: the rows' bytes, written by the server before its answer,
    // are seen by the thread that sees the count.
    arrived_.store(ok ? arrived : arrived | kFailed, std::memory_order_release);
    arrived_.notify_all();
    if (!ok || arrived >= area_.height || stop_.load(std::memory_order_relaxed)) return;
    band = std::min({band * 2, largest, area_.height - arrived});
    cookie.sequence = Request(arrived, band);
  }
}

void XBandRead::AwaitRows(int rows) {
  const int wanted = std::min(rows, area_.height);
  int now = arrived_.load(std::memory_order_acquire);
  while ((now & kFailed) == 0 && now < wanted) {
    arrived_.wait(now, std::memory_order_acquire);
    now = arrived_.load(std::memory_order_acquire);
  }
  if ((now & ~kFailed) < wanted) throw Error(u"Out of system resources");
}

}  // namespace vorneka::x11
