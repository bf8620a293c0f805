// The overlay's label text through GDI: the font the platform has (Tahoma,
// bold, character height 11 for the read-outs), measured with
// GetTextExtentPoint32W and drawn into the form's image. GDI draws white on
// black into a scratch DIB; that coverage (per colour channel, so ClearType
// fringes blend correctly) mixes the label's colour over the image.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <tuple>

#include "core/TextRenderer.h"
#include "platform/win32/DibSection.h"

namespace vorneka::win32 {

class GdiTextRenderer : public ITextRenderer {
 public:
  GdiTextRenderer();
  ~GdiTextRenderer() override;
  GdiTextRenderer(const GdiTextRenderer&) = delete;
  GdiTextRenderer& operator=(const GdiTextRenderer&) = delete;

  int TextWidth(std::u16string_view text, const Font& font) override;
  int TextHeight(const Font& font) override;
  void DrawText(const ImageView& target, const Rect& clip, Point origin, std::u16string_view text, const Font& font,
                Pixel colour) override;

 private:
  HFONT FontFor(const Font& font);
  // A scratch DIB at least width x height, its DC holding font.
  DibSection& Scratch(int width, int height);

  HDC measure_;
  std::map<std::tuple<std::u16string, int, bool>, HFONT> fonts_;
  std::unique_ptr<DibSection> scratch_;
};

}  // namespace vorneka::win32
