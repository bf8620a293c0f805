// See XRootReader.h.
#include "platform/linux/x11/XRootReader.h"

#include <algorithm>

#include "platform/linux/x11/XBandRead.h"
#include "platform/linux/x11/XShmImage.h"

namespace vorneka::x11 {

XRootReader::XRootReader(XDisplay& display) : display_(display) { FreeBuffer(); }

XRootReader::~XRootReader() = default;

namespace {

// The pixels can be handed over where they lie: the plain layout, rows one
// after another.
bool Direct(const XShmImage& image, const Rect& area) {
  return image.Layout().Plain() && (area.height < 2 || image.Row(1) - image.Row(0) == area.width);
}

}  // namespace

std::shared_ptr<XShmImage> XRootReader::FreeBuffer() {
  // A lent segment first: it is mapped on both sides already. Images of
  // earlier reads may still hold a buffer.
  if (spare_ && !spare_->Held()) return spare_;
  if (buffer_ && !buffer_->Held()) return buffer_;
  buffer_ = std::make_shared<XShmImage>(display_, DefaultVisual(display_.Get(), display_.ScreenNumber()),
                                        DefaultDepth(display_.Get(), display_.ScreenNumber()));
  return buffer_;
}

Rect XRootReader::OnRoot(const Rect& area) const {
  Rect root;
  display_.RootSize(root.width, root.height);
  return Intersect(area, root);
}

// A screen's pixel layout never changes, so it is checked once.
bool XRootReader::Supported() {
  if (supported_ < 0) {
    XShmImage probe(display_, DefaultVisual(display_.Get(), display_.ScreenNumber()),
                    DefaultDepth(display_.Get(), display_.ScreenNumber()));
    supported_ = probe.Resize(1, 1) ? 1 : 0;
  }
  return supported_ == 1;
}

void XRootReader::Release() {
  warmArea_ = {};
  spare_.reset();
  if (buffer_ && !buffer_->Held())
    buffer_->Release();
  else
    buffer_.reset();
}

void XRootReader::BeginWarm(const Rect& area) {
  warmArea_ = OnRoot(area) == area ? area : Rect{};
  warmRow_ = 0;
}

bool XRootReader::WarmStep() {
  if (warmArea_.Empty() || warmRow_ >= warmArea_.height) return false;
  const std::shared_ptr<XShmImage> held = FreeBuffer();
  if (!held->Resize(warmArea_.width, warmArea_.height) || !held->Shared()) {
    warmArea_ = {};
    return false;
  }
  constexpr std::size_t kStepBytes = std::size_t(1) << 20;
  const int rows = std::clamp(int(kStepBytes / std::max<std::size_t>(held->Offset(1), 1)), 1,
                              warmArea_.height - warmRow_);
  if (!held->GetRows(display_.Root(), warmArea_.left, warmArea_.top, warmRow_, rows)) {
    warmArea_ = {};
    return false;
  }
  // The server has written these pages; this side maps them now too.
  const auto* first = reinterpret_cast<const volatile unsigned char*>(held->Bytes(warmRow_));
  const std::size_t bytes = held->Offset(rows);
  unsigned char sum = 0;
  for (std::size_t at = 0; at < bytes; at += 4096) sum ^= first[at];
  (void)sum;
  warmRow_ += rows;
  return warmRow_ < warmArea_.height;
}

bool XRootReader::ReadInto(XShmImage& target, const Rect& area) {
  if (area.Empty() || !(OnRoot(area) == area)) return false;
  return target.Resize(area.width, area.height) && target.Get(display_.Root(), area.left, area.top);
}

bool XRootReader::Begin(const Rect& area, Image& out, std::unique_ptr<IRowArrival>& arrival) {
  arrival.reset();
  if (area.Empty() || !(OnRoot(area) == area)) return Read(area, out);
  std::shared_ptr<XShmImage> held = FreeBuffer();
  if (!held->Resize(area.width, area.height)) return false;
  if (!held->Shared() || !Direct(*held, area)) {
    held.reset();  // free again for Read
    return Read(area, out);
  }
  arrival = std::make_unique<XBandRead>(display_, held, area);
  out = Image(area.width, area.height, reinterpret_cast<Pixel*>(held->Row(0)), XShmImage::Hold(held));
  return true;
}

bool XRootReader::Read(const Rect& area, Image& out) {
  const Rect inside = OnRoot(area);
  if (inside.Empty()) {
    out = Image(area.width, area.height, kBlack);
    return true;
  }
  const std::shared_ptr<XShmImage> held = FreeBuffer();
  XShmImage& buffer = *held;
  if (!buffer.Resize(inside.width, inside.height) || !buffer.Get(display_.Root(), inside.left, inside.top)) {
    return false;
  }
  const PixelLayout& layout = buffer.Layout();
  if (inside == area && Direct(buffer, inside)) {
    out = Image(area.width, area.height, reinterpret_cast<Pixel*>(buffer.Row(0)), XShmImage::Hold(held));
    return true;
  }
  // Partly off the screen, or in another layout: converted, onto black.
  out = inside == area ? Image::Uninitialized(area.width, area.height) : Image(area.width, area.height, kBlack);
  const int dx = inside.left - area.left;
  const int dy = inside.top - area.top;
  const int width = inside.width;
  for (int y = 0; y < inside.height; ++y) {
    Pixel* __restrict dst = out.Row(y + dy) + dx;
    if (!layout.Plain()) {
      layout.Read(buffer.Bytes(y), dst, width);
      continue;
    }
    // Restrict-qualified: the rows do not overlap, so the loop vectorises.
    const unsigned* __restrict src = buffer.Row(y);
    for (int x = 0; x < width; ++x) dst[x] = src[x];
  }
  return true;
}

}  // namespace vorneka::x11
