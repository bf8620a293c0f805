// See XBandRead.h.
#include "platform/linux/x11/XBandRead.h"

#include <X11/Xlib-xcb.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

#include <algorithm>
#include <cstdlib>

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

struct XBandRead::Connection {
  xcb_connection_t* xcb;
  xcb_drawable_t root;
  xcb_shm_get_image_cookie_t cookie{};
};

XBandRead::XBandRead(XDisplay& display, std::shared_ptr<XShmImage> image, const Rect& area)
    : connection_(new Connection{XGetXCBConnection(display.Get()), xcb_drawable_t(display.Root())}),
      image_(std::move(image)),
      area_(area),
      nextBand_(kFirstBandRows) {
  Request();
}

XBandRead::~XBandRead() {
  if (inFlight_) Take(true);
}

void XBandRead::Request() {
  const int rows = std::min(nextBand_, area_.height - requested_);
  connection_->cookie = xcb_shm_get_image(
      connection_->xcb, connection_->root, std::int16_t(area_.left), std::int16_t(area_.top + requested_),
      std::uint16_t(area_.width), std::uint16_t(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_shm_seg_t(image_->Segment()),
      std::uint32_t(image_->Offset(requested_)));
  xcb_flush(connection_->xcb);
  requested_ += rows;
  inFlight_ = true;
  const std::size_t rowBytes = image_->Offset(1);
  const int largest = int(std::max<std::size_t>(kFirstBandRows, kLargestBandBytes / std::max<std::size_t>(rowBytes, 1)));
  nextBand_ = std::min(nextBand_ * 2, largest);
}

bool XBandRead::Take(bool wait) {
  xcb_generic_error_t* error = nullptr;
  void* reply = nullptr;
  if (wait) {
    reply = xcb_shm_get_image_reply(connection_->xcb, connection_->cookie, &error);
  } else if (xcb_poll_for_reply(connection_->xcb, connection_->cookie.sequence, &reply, &error) == 0) {
    return false;
  }
  inFlight_ = false;
  // No answer at all: an X error, or the connection is gone.
  if (reply == nullptr) {
    failed_ = true;
  } else {
    arrived_ = requested_;
    if (requested_ < area_.height) Request();
  }
  std::free(reply);
  std::free(error);
  return true;
}

void XBandRead::AwaitRows(int rows) {
  // Between the encoder's batches: a band that has come lets the next be
  // asked for now rather than when its rows are needed.
  if (inFlight_) Take(false);
  while (arrived_ < rows && inFlight_) Take(true);
  if (arrived_ < rows) throw Error(u"Out of system resources");
}

}  // namespace vorneka::x11
