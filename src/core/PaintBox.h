// The drawing surface: a control that paints nothing itself and carries a
// canvas whose pen (colour, width, current position) persists for the
// program's whole run. What the canvas draws lands in a StrokeSurface of the
// box's size and is shown at once; a repaint of the parent wipes it.
#pragma once

#include "core/Control.h"
#include "core/Image.h"
#include "core/StrokeSurface.h"

namespace vorneka {

class TPaintBox final : public TControl {
 public:
  explicit TPaintBox(IControlParent& parent) : TControl(parent), Canvas(*this) {}

  Pixel Color() const { return color_; }
  void SetColor(Pixel c) { color_ = c; }  // kept, never painted (no OnPaint)

  class TPaintBoxCanvas {
   public:
    struct TPen {
      Pixel Color = kBlack;
      int Width = 1;
    };
    TPen Pen;

    // Surface coordinates: (0, 0) is the box's top-left pixel.
    Point PenPos() const { return penPos_; }
    void MoveTo(Point p) { penPos_ = p; }
    // A line with the pen from PenPos to p (round ends), clipped to the
    // surface; p becomes the pen position.
    void LineTo(Point p);

   private:
    friend class TPaintBox;
    explicit TPaintBoxCanvas(TPaintBox& box) : box_(box) {}
    TPaintBox& box_;
    Point penPos_;
  };
  TPaintBoxCanvas Canvas;

  // The strokes on the surface, surface-sized.
  const StrokeSurface& Strokes() const { return strokes_; }
  // Wipes the strokes inside area (parent pixels).
  void WipeStrokes(const Rect& area);

  void Paint(ICanvas&) const override {}

 protected:
  void BoundsChanged() override;

 private:
  Pixel color_ = kWhite;
  StrokeSurface strokes_;
};

}  // namespace vorneka
