// A text renderer with no font: every character is 6 pixels wide and drawn
// as a solid 4 x 9 block at offset (1, 2) of its 6 x 13 cell (a space draws
// nothing), so tests can predict every pixel of a label.
#pragma once

#include "core/TextRenderer.h"

namespace vorneka {

class BlockTextRenderer final : public ITextRenderer {
 public:
  static constexpr int kAdvance = 6;
  static constexpr int kLineHeight = 13;

  int TextWidth(std::u16string_view text, const Font&) override { return int(text.size()) * kAdvance; }
  int TextHeight(const Font&) override { return kLineHeight; }
  void DrawText(const ImageView& target, const Rect& clip, Point origin, std::u16string_view text, const Font&,
                Pixel colour) override {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u' ') continue;
      const Rect block = Intersect({origin.x + int(i) * kAdvance + 1, origin.y + 2, 4, 9}, clip);
      for (int y = block.top; y < block.Bottom(); ++y)
        for (int x = block.left; x < block.Right(); ++x) target.At(x, y) = colour;
    }
  }
};

}  // namespace vorneka
