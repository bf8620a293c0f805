// Which handler a mouse event of the overlay's window reaches: the control
// that took a press keeps the mouse until that button's release; otherwise
// the topmost visible control under the pointer. Only the form and the guide
// lines lead to the selection handlers, the hint picture to its own press
// handler; the frame, the eraser and the read-outs take the mouse and do
// nothing with it, and a control that is hidden takes nothing. A button
// pressed off the overlay (on another monitor, before the overlay came up)
// and held over it is not a drag of the overlay's: its moves stretch
// nothing and its release fixes nothing.
#include "forms/Background/TForm_Background.h"

#include "core/HotKey.h"

namespace vorneka {

namespace {

TShiftState ButtonFlag(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
  }
  return 0;
}

}  // namespace

TForm_Background::MouseTarget TForm_Background::ControlAt(Point at) const {
  const TControl* const topDown[] = {&LabelTextVertical,   &ShapeTextVertical, &LabelTextHorizontal,
                                     &ShapeTextHorizontal, &Shape_EraserBlack, &Shape_EraserWhite,
                                     &Shape_Sreen,         &ShapeLineVertical, &ShapeLineHorizontal,
                                     &Image_FormHint,      &PaintBox};
  for (const TControl* c : topDown) {
    if (!c->Visible() || !c->PaintRect().Contains(at)) continue;
    if (c == &ShapeLineVertical || c == &ShapeLineHorizontal) return MouseTarget::Form;
    if (c == &Image_FormHint) return MouseTarget::Hint;
    return MouseTarget::Inert;
  }
  return MouseTarget::Form;
}

TForm_Background::MouseTarget TForm_Background::Receiver(MouseTarget target) const {
  return target == MouseTarget::Hint && !Image_FormHint.Visible() ? MouseTarget::Inert : target;
}

void TForm_Background::MouseDown(Point at, TMouseButton button, TShiftState shift) {
  if (!windowShown_) return;
  pressedHere_ |= ButtonFlag(button);
  if (mouseCapture_ == MouseTarget::None) {
    mouseCapture_ = ControlAt(at);
    captureButton_ = button;
  }
  const MouseTarget target = Receiver(mouseCapture_);
  if (target == MouseTarget::Form)
    FormMouseDown(button, shift);
  else if (target == MouseTarget::Hint)
    Image_FormHintMouseDown(button);
  PaintPending();
}

void TForm_Background::MouseMove(Point at, TShiftState shift) {
  if (!windowShown_) return;
  shift &= ~((ssLeft | ssRight | ssMiddle) & ~pressedHere_);
  const MouseTarget target = Receiver(mouseCapture_ != MouseTarget::None ? mouseCapture_ : ControlAt(at));
  if (target == MouseTarget::Form || target == MouseTarget::Hint) FormMouseMove(shift);
  PaintPending();
}

void TForm_Background::MouseUp(Point at, TMouseButton button, TShiftState shift) {
  if (!windowShown_ || (pressedHere_ & ButtonFlag(button)) == 0) return;
  pressedHere_ &= ~ButtonFlag(button);
  const MouseTarget target = Receiver(mouseCapture_ != MouseTarget::None ? mouseCapture_ : ControlAt(at));
  if (button == captureButton_) mouseCapture_ = MouseTarget::None;
  if (target == MouseTarget::Form) FormMouseUp(button, shift);
  PaintPending();
}

void TForm_Background::KeyDown(int virtualKey) {
  if (windowShown_ && virtualKey == kVkEscape) CancelCapture();
  PaintPending();
}

}  // namespace vorneka
