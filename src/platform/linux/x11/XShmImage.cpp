// See XShmImage.h.
#include "platform/linux/x11/XShmImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace vorneka::x11 {

// The count goes up before the hold exists, and the deleter lowers it before freeing the heap copy
// of the shared_ptr that keeps image alive, so Held() is true for exactly as long as any copy of
// the returned hold lives.
std::shared_ptr<void> XShmImage::Hold(const std::shared_ptr<XShmImage>& image) {
  image->holds_.fetch_add(1, std::memory_order_acq_rel);
  return std::shared_ptr<void>(new std::shared_ptr<XShmImage>(image), [](void* hold) {
    auto* held = static_cast<std::shared_ptr<XShmImage>*>(hold);
    (*held)->holds_.fetch_sub(1, std::memory_order_acq_rel);
    delete held;
  });
}

// tryShared_ starts from whether the server offers MIT-SHM; after one refusal Resize clears it for
// good.
XShmImage::XShmImage(XDisplay& display, Visual* visual, int depth)
    : display_(display), visual_(visual), depth_(depth), tryShared_(XShmQueryExtension(display.Get()) != 0) {}

XShmImage::~XShmImage() {
  DestroyHeader();
  ReleaseSegment();
}

void XShmImage::DestroyHeader() {
  if (image_ == nullptr) return;
  // Without this, XDestroyImage would free the segment's memory, which outlives the header and is
  // reused by the next Resize.
  if (Shared()) image_->data = nullptr;  // the segment's, not the image's
  XDestroyImage(image_);                  // frees the pixels of an unshared image
  image_ = nullptr;
}

bool XShmImage::EnsureSegment(std::size_t bytes) {
  // The segment only grows: a later, smaller image fits in the one already attached and needs no
  // new segment.
  if (segmentBytes_ >= bytes) return true;
  ReleaseSegment();
  segment_ = {};
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) return false;
  void* address = shmat(segment_.shmid, nullptr, 0);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    segment_.shmaddr = static_cast<char*>(address);
    segment_.readOnly = False;
    // The server may refuse the attach with an X error, so it is trapped; on refusal this side
    // detaches too and nothing stays mapped.
    attached = display_.Trapped([&] { XShmAttach(display_.Get(), &segment_); }) == 0;
    if (!attached) shmdt(address);
  }
  // Marked for removal at once: the segment goes with the last detach, even
  // when this process dies.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  // Set only on success, since Shared() reads it and every later request chooses its path by it.
  if (attached) segmentBytes_ = bytes;
  return attached;
}

void XShmImage::ReleaseSegment() {
  if (segmentBytes_ == 0) return;
  XShmDetach(display_.Get(), &segment_);
  // Waits until the server has handled the detach and every earlier request on the segment before
  // this side unmaps it.
  XSync(display_.Get(), False);
  shmdt(segment_.shmaddr);
  segmentBytes_ = 0;
}

void XShmImage::Release() {
  DestroyHeader();
  ReleaseSegment();
}

bool XShmImage::Resize(int width, int height) {
  // The same size keeps the header, the segment and the pixels as they are.
  if (image_ != nullptr && image_->width == width && image_->height == height) return true;
  DestroyHeader();
  Display* dpy = display_.Get();
  const auto w = unsigned(width);
  const auto h = unsigned(height);
  if (tryShared_) {
    // A header with no pixels; on success its data is pointed at the segment.
    image_ = XShmCreateImage(dpy, visual_, unsigned(depth_), ZPixmap, nullptr, &segment_, w, h);
    if (image_ != nullptr && EnsureSegment(std::size_t(image_->bytes_per_line) * h)) {
      image_->data = segment_.shmaddr;
      image_->obdata = reinterpret_cast<char*>(&segment_);
    } else {
      if (image_ != nullptr) XDestroyImage(image_);
      image_ = nullptr;
      ReleaseSegment();
      // With image_ null, the code below falls through to an unshared image made for this call.
      tryShared_ = false;  // the server refused: do not try on every call
    }
  }
  if (image_ == nullptr) {
    image_ = XCreateImage(dpy, visual_, unsigned(depth_), ZPixmap, 0, nullptr, w, h, 32, 0);
    if (image_ == nullptr) return false;
    image_->data = static_cast<char*>(std::malloc(std::size_t(image_->bytes_per_line) * h));
    if (image_->data == nullptr) {
      XDestroyImage(image_);
      image_ = nullptr;
      return false;
    }
  }
  // The layout is the same for every size: worked out once.
  if (!layout_) {
    layout_ = PixelLayout::Of(image_->bits_per_pixel, image_->red_mask, image_->green_mask, image_->blue_mask,
                              image_->byte_order == MSBFirst);
  }
  if (!layout_) {
    // layout_ stays empty, so the check runs again at the next Resize.
    DestroyHeader();
    return false;
  }
  return true;
}

bool XShmImage::Get(Drawable drawable, int x, int y) {
  Display* dpy = display_.Get();
  if (Shared()) return XShmGetImage(dpy, drawable, image_, x, y, AllPlanes) != 0;
  bool ok = false;
  // Trapped so that a refused read gives false here instead of reaching the error handler.
  display_.Trapped([&] {
    ok = XGetSubImage(dpy, drawable, x, y, unsigned(image_->width), unsigned(image_->height), AllPlanes, ZPixmap,
                      image_, 0, 0) != nullptr;
  });
  return ok;
}

bool XShmImage::GetRows(Drawable drawable, int x, int y, int first, int rows) {
  if (!Shared()) return false;
  // A header of the rows' own height over the same segment: the request
  // carries where in it they start.
  XImage part = *image_;
  // The copy keeps width, bytes_per_line and the segment info; with first 100 the data starts 100
  // rows in and the server reads from y + 100.
  part.height = rows;
  part.data = reinterpret_cast<char*>(Bytes(first));
  return XShmGetImage(display_.Get(), drawable, &part, x, y + first, AllPlanes) != 0;
}

void XShmImage::Put(Drawable drawable, GC gc, const Rect& area) {
  Display* dpy = display_.Get();
  const auto w = unsigned(area.width);
  const auto h = unsigned(area.height);
  if (Shared()) {
    XShmPutImage(dpy, drawable, gc, image_, area.left, area.top, area.left, area.top, w, h, False);
  } else {
    XPutImage(dpy, drawable, gc, image_, area.left, area.top, area.left, area.top, w, h);
  }
}

void XShmImage::PutBlock(Drawable drawable, GC gc, std::size_t offset, const Rect& at) {
  // A header of the block's own size over the same pixels; the request
  // carries the block's place in the segment.
  XImage block = *image_;
  const int bytesPerPixel = image_->bits_per_pixel / 8;
  block.width = at.width;
  block.height = at.height;
  // Rows of the block lie packed: a 10 x 4 block at offset 40 with 4-byte pixels starts 160 bytes
  // in, its rows 40 bytes apart.
  block.bytes_per_line = at.width * bytesPerPixel;
  block.data = image_->data + offset * std::size_t(bytesPerPixel);
  const auto w = unsigned(at.width);
  const auto h = unsigned(at.height);
  if (Shared()) {
    XShmPutImage(display_.Get(), drawable, gc, &block, 0, 0, at.left, at.top, w, h, False);
  } else {
    XPutImage(display_.Get(), drawable, gc, &block, 0, 0, at.left, at.top, w, h);
  }
}

void XShmImage::Finish() {
  // The server reads a shared segment later and needs a round trip; XPutImage has already copied
  // the pixels into the request, so a flush is enough.
  if (Shared()) {
    XSync(display_.Get(), False);
  } else {
    XFlush(display_.Get());
  }
}

}  // namespace vorneka::x11
