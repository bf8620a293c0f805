// See GdiTextRenderer.h.
#include "platform/win32/GdiTextRenderer.h"

#include <algorithm>

#include "core/Error.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

GdiTextRenderer::GdiTextRenderer() : measure_(CreateCompatibleDC(nullptr)) {
  // measure_ is a screen-compatible DC used only for measuring; without it nothing can be
  // measured, so construction fails.
  if (!measure_) throw Error(u"Out of system resources");
}

GdiTextRenderer::~GdiTextRenderer() {
  // The scratch DC and measure_ may still hold cached fonts, so both DCs go before the fonts are
  // deleted.
  scratch_.reset();
  DeleteDC(measure_);
  for (const auto& entry : fonts_) DeleteObject(entry.second);
}

HFONT GdiTextRenderer::FontFor(const Font& font) {
  const auto key = std::make_tuple(font.name, font.height, font.bold);
  // Fonts are cached by name, height and boldness and live until the destructor, so a repeated
  // request makes no GDI call.
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // A negative height asks for the character height (the em), not the cell.
  HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(font.name));
  if (!handle) throw Error(u"Out of system resources");
  fonts_.emplace(key, handle);
  return handle;
}

int GdiTextRenderer::TextWidth(std::u16string_view text, const Font& font) {
  SelectObject(measure_, FontFor(font));
  SIZE size{};
  GetTextExtentPoint32W(measure_, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), &size);
  return int(size.cx);
}

int GdiTextRenderer::TextHeight(const Font& font) {
  SelectObject(measure_, FontFor(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(measure_, &metrics);
  // tmHeight is the cell height (ascent plus descent), which includes internal leading on top of
  // the requested character height.
  return int(metrics.tmHeight);
}

DibSection& GdiTextRenderer::Scratch(int width, int height) {
  // The DIB only grows, each side to the larger of the request and its current size: 100x12, then
  // a request for 80x20, gives 100x20; the old DIB is destroyed.
  if (!scratch_ || scratch_->Width() < width || scratch_->Height() < height)
    scratch_ = std::make_unique<DibSection>(std::max(width, scratch_ ? scratch_->Width() : 0),
                                            std::max(height, scratch_ ? scratch_->Height() : 0));
  return *scratch_;
}

void GdiTextRenderer::DrawText(const ImageView& target, const Rect& clip, Point origin, std::u16string_view text,
                               const Font& font, Pixel colour) {
  // The text's full box at origin, clipped; its height is the font's cell height.
  const Rect box = Intersect({origin.x, origin.y, TextWidth(text, font), TextHeight(font)}, clip);
  if (box.Empty() || text.empty()) return;

  DibSection& dib = Scratch(box.width, box.height);
  const ImageView coverage = dib.View();
  // The scratch may be larger than the box and still hold earlier text, so the box area is cleared
  // to black before drawing.
  for (int y = 0; y < box.height; ++y) std::fill(coverage.Row(y), coverage.Row(y) + box.width, Pixel(0));
  SelectObject(dib.Dc(), FontFor(font));
  SetBkMode(dib.Dc(), TRANSPARENT);
  SetTextColor(dib.Dc(), RGB(255, 255, 255));
  // Drawn relative to the box: with origin.x 10 and a clip left of 15, the text starts at x -5 and
  // its first 5 pixels fall outside.
  TextOutW(dib.Dc(), origin.x - box.left, origin.y - box.top, reinterpret_cast<const wchar_t*>(text.data()),
           int(text.size()));
  // GDI may batch its drawing, so the pixels are read only after the flush.
  GdiFlush();

  // Rounded per channel: coverage 128 of white over black gives (128*255+127)/255 = 128; coverage
  // 255 gives fore, 0 gives back.
  const auto mix = [](unsigned cover, unsigned fore, unsigned back) {
    return (cover * fore + (255 - cover) * back + 127) / 255;
  };
  for (int y = 0; y < box.height; ++y) {
    const Pixel* cov = coverage.Row(y);
    Pixel* dst = target.Row(box.top + y) + box.left;
    for (int x = 0; x < box.width; ++x) {
      const Pixel c = ColourOf(cov[x]);
      // Where the coverage's colour is zero, the target pixel stays as it is.
      if (c == 0) continue;
      const Pixel d = dst[x];
      dst[x] = Rgb(std::uint8_t(mix(RedOf(c), RedOf(colour), RedOf(d))),
                   std::uint8_t(mix(GreenOf(c), GreenOf(colour), GreenOf(d))),
                   std::uint8_t(mix(BlueOf(c), BlueOf(colour), BlueOf(d))));
    }
  }
}

}  // namespace vorneka::win32
