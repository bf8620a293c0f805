// A rectangle shape: outlined by its pen, filled by its brush. The overlay's
// selection frame, guide lines, eraser marker and read-out boxes are shapes.
#pragma once

#include "core/Control.h"
#include "core/Image.h"

namespace vorneka {

class TShape final : public TControl {
 public:
  using TControl::TControl;

  Pixel PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  Pixel BrushColor() const { return brushColor_; }
  void SetPenColor(Pixel c);
  void SetPenWidth(int w);
  void SetBrushColor(Pixel c);

  // A zero width or height paints nothing. A negative one (the selection
  // while the user drags left of or above the anchor) is painted as the
  // rectangle the release will make of it: from Left + Width to Left.
  Rect PaintRect() const override;
  void Paint(ICanvas& canvas) const override;
  bool PaintsOver(const Rect& area) const override;

 private:
  Pixel penColor_ = kBlack;
  int penWidth_ = 1;
  Pixel brushColor_ = kWhite;
};

}  // namespace vorneka
