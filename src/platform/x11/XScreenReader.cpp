// See XScreenReader.h.
#include "platform/x11/XScreenReader.h"

#include "platform/x11/XShmImage.h"

namespace vorneka::x11 {

XScreenReader::XScreenReader(XDisplay& display)
    : display_(display),
      buffer_(std::make_unique<XShmImage>(display, DefaultVisual(display.Get(), display.ScreenNumber()),
                                          DefaultDepth(display.Get(), display.ScreenNumber()))) {}

XScreenReader::~XScreenReader() = default;

// A buffer that exists has passed the pixel-layout check already; keeping it
// spares the next read a new full-screen image.
bool XScreenReader::Supported() { return buffer_->Width() > 0 || buffer_->Resize(1, 1); }

void XScreenReader::Release() { buffer_->Release(); }

bool XScreenReader::Read(const Rect& area, Image& out) {
  if (out.Width() != area.width || out.Height() != area.height) out = Image(area.width, area.height);
  Rect root;
  display_.RootSize(root.width, root.height);
  const Rect inside = Intersect(area, root);
  if (!(inside == area)) out.Fill(kBlack);
  if (inside.Empty()) return true;
  if (!buffer_->Resize(inside.width, inside.height) || !buffer_->Get(display_.Root(), inside.left, inside.top)) {
    return false;
  }
  const int dx = inside.left - area.left;
  const int dy = inside.top - area.top;
  const int width = inside.width;
  const PixelLayout& layout = buffer_->Layout();
  for (int y = 0; y < inside.height; ++y) {
    Pixel* __restrict dst = out.Row(y + dy) + dx;
    if (!layout.Plain()) {
      layout.Read(buffer_->Bytes(y), dst, width);
      continue;
    }
    // Restrict-qualified: the rows do not overlap, so the loop vectorises.
    const unsigned* __restrict src = buffer_->Row(y);
    for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return true;
}

}  // namespace vorneka::x11
