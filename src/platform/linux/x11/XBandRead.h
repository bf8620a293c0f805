// A screen read into a shared segment in bands, from the top: the capture
// encodes the first rows while the X server copies the next. Each band is a
// MIT-SHM GetImage sent through the connection's XCB side, which, unlike
// Xlib's, returns before the answer. One band is asked for at a time: the
// server sends the answers of requests it finds waiting together only
// after the last of them, so sending all at once would tell of none until
// the whole read was done.
#pragma once

#include <memory>

#include "core/Composition.h"
#include "core/Geometry.h"
#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class XShmImage;

class XBandRead final : public IRowArrival {
 public:
  // Starts reading area (root coordinates, wholly on the root window) into
  // image, which is shared and already area's size; image is held until
  // the read is over.
  XBandRead(XDisplay& display, std::shared_ptr<XShmImage> image, const Rect& area);
  // Waits for the band in flight: the server must be done writing the
  // segment before another read or the overlay's frame may use it.
  ~XBandRead() override;
  XBandRead(const XBandRead&) = delete;
  XBandRead& operator=(const XBandRead&) = delete;

  // Throws vorneka::Error when a band's read failed before rows.
  void AwaitRows(int rows) override;

 private:
  void Request();
  // Takes the answer of the band in flight and asks for the next; false
  // (only when not waiting) when the answer has not come yet.
  bool Take(bool wait);

  struct Connection;
  std::unique_ptr<Connection> connection_;
  std::shared_ptr<XShmImage> image_;
  Rect area_;
  int requested_ = 0;  // rows asked for so far, from the top
  int arrived_ = 0;    // rows in place
  int nextBand_;       // rows the next request asks for
  bool inFlight_ = false;
  bool failed_ = false;
};

}  // namespace vorneka::x11
