// A ZPixmap image for moving pixels between the program and the X server,
// in the visual's pixel layout. With the MIT-SHM extension its pixels live
// in a shared segment that the server reads or writes directly; the segment is made once and
// reused for every later size that fits (making one costs several times a
// full-screen transfer). Without the extension the pixels go through the
// connection. Only the .cpp files that talk to the server include this
// header.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

#include "core/Geometry.h"
#include "platform/linux/x11/PixelLayout.h"
#include "platform/linux/x11/XDisplay.h"

namespace vorneka::x11 {

class XShmImage {
 public:
  XShmImage(XDisplay& display, Visual* visual, int depth);
  ~XShmImage();
  XShmImage(const XShmImage&) = delete;
  XShmImage& operator=(const XShmImage&) = delete;

  // Gives the pixels and the segment back; the next Resize makes them anew.
  void Release();

  // A hold on image's pixels by something other than its owner: an Image
  // a screen read handed out, or a band read still filling them. While one
  // lives the pixels are neither written nor given back; the hold keeps
  // image alive.
  static std::shared_ptr<void> Hold(const std::shared_ptr<XShmImage>& image);
  bool Held() const { return holds_.load(std::memory_order_acquire) > 0; }

  // Makes the image width x height (its pixels undefined). False when no
  // such image can be made or PixelLayout cannot take its pixels.
  bool Resize(int width, int height);
  // The pixels' layout; valid after a successful Resize.
  const PixelLayout& Layout() const { return *layout_; }

  int Width() const { return image_ != nullptr ? image_->width : 0; }
  int Height() const { return image_ != nullptr ? image_->height : 0; }
  bool Shared() const { return segmentBytes_ != 0; }
  // The shared segment's id on the connection, for requests sent through
  // its XCB side (valid while Shared()), and where row y starts in it.
  ShmSeg Segment() const { return segment_.shmseg; }
  std::size_t Offset(int y) const { return std::size_t(y) * std::size_t(image_->bytes_per_line); }
  // Pixel row y as it is stored.
  unsigned char* Bytes(int y) const {
    return reinterpret_cast<unsigned char*>(image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line);
  }
  // Pixel row y as 32-bit values 0x??RRGGBB: in the plain layout only.
  unsigned* Row(int y) const { return reinterpret_cast<unsigned*>(Bytes(y)); }

  // Blocks: an image made Resize(1, pixels) holds many small areas packed
  // one after another (each `width` pixels a row), so that each touches only
  // the memory it needs. Block(offset) is the first pixel of the block that
  // starts offset pixels in (plain layout only); PutBlock puts that block,
  // at's size, onto drawable at at.
  unsigned* Block(std::size_t offset) const { return reinterpret_cast<unsigned*>(image_->data) + offset; }
  void PutBlock(Drawable drawable, GC gc, std::size_t offset, const Rect& at);
  // Reads drawable's pixels at (x, y) into the whole image.
  bool Get(Drawable drawable, int x, int y);
  // Reads rows [first, first + rows) of the image from drawable, whose
  // pixel (x, y) is the image's top left (shared images only).
  bool GetRows(Drawable drawable, int x, int y, int first, int rows);
  // Puts area (image coordinates) onto drawable at the same place.
  void Put(Drawable drawable, GC gc, const Rect& area);
  // Waits until the server has read what Put gave it, so the image may be
  // written again.
  void Finish();

 private:
  void DestroyHeader();
  bool EnsureSegment(std::size_t bytes);
  void ReleaseSegment();

  XDisplay& display_;
  Visual* visual_;
  int depth_;
  bool tryShared_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  std::size_t segmentBytes_ = 0;
  std::optional<PixelLayout> layout_;
  std::atomic<int> holds_{0};
};

}  // namespace vorneka::x11
