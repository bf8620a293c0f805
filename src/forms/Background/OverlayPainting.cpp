// How the overlay form turns its controls and strokes into the pixels of
// Frame(): marked areas are repainted (background, then the controls bottom
// to top, wiping the strokes there); strokes are laid on as they are drawn.
#include "forms/Background/TForm_Background.h"

namespace vorneka {

void TForm_Background::InvalidateRect(const Rect& area) {
  const Rect r = Intersect(area, {0, 0, frame_.Width(), frame_.Height()});
  if (r.Empty()) return;
  dirty_.Add(r);
  services_.window.Invalidate(r);
}

void TForm_Background::CanvasDrawn(const Rect& area) {
  const Rect r = Intersect(Intersect(area, PaintBox.BoundsRect()), {0, 0, frame_.Width(), frame_.Height()});
  if (r.Empty()) return;
  const Image& strokes = PaintBox.Strokes().Pixels();
  for (int y = r.top; y < r.Bottom(); ++y) {
    const Pixel* src = strokes.Row(y - PaintBox.Top()) - PaintBox.Left();
    Pixel* dst = frame_.Row(y);
    for (int x = r.left; x < r.Right(); ++x)
      if (src[x] != 0) dst[x] = src[x];
  }
  services_.window.Invalidate(r);
}

void TForm_Background::PaintPending() {
  if (dirty_.Empty()) return;
  SoftwareCanvas canvas(frame_.View(), services_.text);
  const auto controls = GraphicControls();
  for (const Rect& r : dirty_.Take()) {
    PaintBox.WipeStrokes(r);
    canvas.SetClip(r);
    // Start at the topmost control that paints all of r (the selection's
    // lime while it is dragged); what lies beneath would be painted over.
    std::size_t first = controls.size();
    while (first > 0 && !(controls[first - 1]->Visible() && controls[first - 1]->PaintsOver(r))) --first;
    if (first == 0) canvas.FillRect(r, color_);
    else --first;
    for (std::size_t i = first; i < controls.size(); ++i)
      if (controls[i]->Visible() && !Intersect(controls[i]->PaintRect(), r).Empty()) controls[i]->Paint(canvas);
  }
}

void TForm_Background::Repaint() {
  InvalidateRect({0, 0, frame_.Width(), frame_.Height()});
  PaintPending();
}

}  // namespace vorneka
