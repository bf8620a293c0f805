// Rendering of the overlay's controls into a pixel buffer; see
// SoftwareCanvas.h.
#include "core/SoftwareCanvas.h"

#include <algorithm>

namespace vorneka {

// Alpha is the top byte. For a = 128, red 255 over 0 gives (255·128 + 0 + 127) / 255 = 128. An
// alpha of zero keeps dst and only sets its alpha bits to opaque.
Pixel BlendOver(Pixel dst, Pixel src) {
  const unsigned a = AlphaOf(src);
  if (a == 0xFF) return src;
  if (a == 0) return dst | 0xFF000000u;
  auto mix = [a](unsigned s, unsigned d) { return std::uint8_t((s * a + d * (255 - a) + 127) / 255); };
  return Rgb(mix(RedOf(src), RedOf(dst)), mix(GreenOf(src), GreenOf(dst)), mix(BlueOf(src), BlueOf(dst)));
}

SoftwareCanvas::SoftwareCanvas(const ImageView& target, ITextRenderer& text)
    : target_(target), text_(text), clip_{0, 0, target.width, target.height} {}

// The clip is cut to the target, so every later row and column index stays inside the buffer.
void SoftwareCanvas::SetClip(const Rect& clip) { clip_ = Intersect(clip, {0, 0, target_.width, target_.height}); }

void SoftwareCanvas::FillRect(const Rect& rect, Pixel colour) {
  const Rect r = Intersect(rect, clip_);
  if (r.Empty()) return;
  for (int y = r.top; y < r.Bottom(); ++y) std::fill_n(target_.Row(y) + r.left, r.width, colour);
}

void SoftwareCanvas::FrameRect(const Rect& rect, Pixel colour, int width) {
  if (rect.Empty() || width <= 0) return;
  // A frame as wide as half the rectangle covers it all: width 3 on a 5-pixel side gives 6 ≥ 5, so
  // the whole rectangle is filled. Otherwise the side bands run between the top and bottom bands,
  // so no pixel is painted twice.
  if (2 * width >= rect.width || 2 * width >= rect.height) {
    FillRect(rect, colour);
    return;
  }
  FillRect({rect.left, rect.top, rect.width, width}, colour);
  FillRect({rect.left, rect.Bottom() - width, rect.width, width}, colour);
  FillRect({rect.left, rect.top + width, width, rect.height - 2 * width}, colour);
  FillRect({rect.Right() - width, rect.top + width, width, rect.height - 2 * width}, colour);
}

void SoftwareCanvas::DrawPicture(Point at, const Image& picture) {
  const Rect r = Intersect({at.x, at.y, picture.Width(), picture.Height()}, clip_);
  if (r.Empty()) return;
  for (int y = r.top; y < r.Bottom(); ++y) {
    Pixel* dst = target_.Row(y);
    // src is shifted by -at.x, so src[x] is indexed by the target's column, like dst[x].
    const Pixel* src = picture.Row(y - at.y) - at.x;
    for (int x = r.left; x < r.Right(); ++x) dst[x] = BlendOver(dst[x], src[x]);
  }
}

void SoftwareCanvas::DrawText(const Rect& box, std::u16string_view text, const Font& font, Pixel colour) {
  const Rect r = Intersect(box, clip_);
  if (r.Empty() || text.empty()) return;
  // The renderer gets the clipped area and the unclipped box origin: the text is placed by the box
  // and only cut off by the clip.
  text_.DrawText(target_, r, {box.left, box.top}, text, font, colour);
}

}  // namespace vorneka
