// Pen and eraser, polled every 10 ms while a selection is fixed: Shift held
// draws from the last position to the cursor, Ctrl held shows the eraser
// marker at the cursor. The marker wipes strokes only through the repaint
// rule of its squares' old and new areas.
#include "forms/Background/TForm_Background.h"

namespace vorneka {

namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;

}  // namespace

void TForm_Background::Timer_DrawingTimer() {
  Cursor = services_.input.CursorPos();
  const Point p{Cursor.x - PaintBox.Left(), Cursor.y - PaintBox.Top()};
  if (ShiftKeyDown())
    PaintBox.Canvas.LineTo(p);
  else
    PaintBox.Canvas.MoveTo(p);
  if (CtrlKeyDown()) {
    // The cursor's pixel at column and row 11 of the black square, both
    // at the screen's scale; the white square one outline further out.
    const int black = Scaled(11), white = black + Scaled(1);
    Shape_EraserBlack.SetLeft(Cursor.x - black);
    Shape_EraserWhite.SetLeft(Cursor.x - white);
    Shape_EraserBlack.SetTop(Cursor.y - black);
    Shape_EraserWhite.SetTop(Cursor.y - white);
    Shape_EraserBlack.Show();
    Shape_EraserWhite.Show();
  } else {
    Shape_EraserBlack.Hide();
    Shape_EraserWhite.Hide();
  }
}

bool TForm_Background::ShiftKeyDown() { return services_.input.KeyDown(kVkShift); }

bool TForm_Background::CtrlKeyDown() { return services_.input.KeyDown(kVkControl); }

}  // namespace vorneka
