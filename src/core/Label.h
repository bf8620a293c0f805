// A text label that sizes itself to its text (AutoSize) and draws the text
// with no background of its own; the overlay's read-outs are labels.
#pragma once

#include <string>
#include <string_view>

#include "core/Control.h"
#include "core/Image.h"
#include "core/TextRenderer.h"

namespace vorneka {

class TLabel final : public TControl {
 public:
  TLabel(IControlParent& parent, ITextRenderer& text) : TControl(parent), text_(text) {}

  const std::u16string& Caption() const { return caption_; }
  const Font& GetFont() const { return font_; }
  Pixel FontColor() const { return fontColor_; }
  void SetCaption(std::u16string caption);
  void SetFont(const Font& font);
  void SetFontColor(Pixel c);

  // Width of text in the label's font.
  int TextWidth(std::u16string_view text) const { return text_.TextWidth(text, font_); }

  void Paint(ICanvas& canvas) const override;

 private:
  void AutoSize();

  ITextRenderer& text_;
  std::u16string caption_;
  Font font_;
  Pixel fontColor_ = kBlack;
};

}  // namespace vorneka
