// A screen read into a shared segment in bands, from the top: the capture
// encodes the first rows while the X server copies the next. Each band is a
// MIT-SHM GetImage sent through the connection's XCB side, which, unlike
// Xlib's, returns before the answer. One band is asked for at a time: the
// server sends the answers of requests it finds waiting together only
// after the last of them, so sending all at once would tell of none until
// the whole read was done.
//
// The requests are sent and their answers waited for on a thread of the
// read's own. A request written from the encoder's thread wakes the X
// server on the encoder's core (the kernel expects the writer of a local
// socket to wait for the answer), so the two took turns there instead of
// running side by side: at 1920 x 1080 about 1.3 ms of each capture went
// to the server's copies in the encoder's time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/Composition.h"
#include "core/Geometry.h"
#include "platform/linux/x11/XDisplay.h"

struct xcb_connection_t;

namespace vorneka::x11 {

class XShmImage;

class XBandRead final : public IRowArrival {
 public:
  // Starts reading area (root coordinates, wholly on the root window) into
  // image, which is shared and already area's size; image is held until
  // the read is over. Until then the connection is the read's: its owner
  // makes no Xlib call before this object is destroyed.
  XBandRead(XDisplay& display, std::shared_ptr<XShmImage> image, const Rect& area);
  // Asks for no further band and waits for the one in flight: the server
  // must be done writing the segment before another read or the overlay's
  // frame may use it.
  ~XBandRead() override;
  XBandRead(const XBandRead&) = delete;
  XBandRead& operator=(const XBandRead&) = delete;

  // Throws vorneka::Error when a band's read failed before rows.
  void AwaitRows(int rows) override;

 private:
  // Sends a GetImage of rows from first; returns its sequence number.
  std::uint32_t Request(int first, int rows);
  // Waits for each band's answer and asks for the next, starting with the
  // answer to the request of sequence firstBand.
  void Run(std::uint32_t firstBand);

  // Set beside the count of rows in when a band failed: no more will come.
  static constexpr int kFailed = 1 << 30;

  xcb_connection_t* xcb_;  // the display's XCB side
  std::uint32_t root_;
  std::shared_ptr<XShmImage> image_;
  std::shared_ptr<void> hold_;  // on image_'s pixels, until the read is over
  Rect area_;
  // Rows in place from the top, with kFailed once a band failed; written
  // by the reading thread only, which wakes whoever waits on a change.
  std::atomic<int> arrived_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vorneka::x11
