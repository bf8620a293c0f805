// The cross-hair: two white lines through the cursor's pixel and two black
// read-out boxes ("Высота", "Ширина") that keep clear of the cursor and of
// the screen's edges.
#include "forms/Background/TForm_Background.h"

#include <string>

namespace vorneka {

namespace {

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void TForm_Background::ShowHideLinesAndCoordinates(bool value) {
  ShapeLineHorizontal.SetVisible(value);
  ShapeLineVertical.SetVisible(value);
  ShapeTextHorizontal.SetVisible(value);
  ShapeTextVertical.SetVisible(value);
  LabelTextHorizontal.SetVisible(value);
  LabelTextVertical.SetVisible(value);
}

void TForm_Background::ChangeLinesAndCoordinates(Point point) {
  const int W = bounds_.width, H = bounds_.height;
  // The gaps and the black around the text are 96-dpi pixels, at the
  // screen's scale like the text itself.
  const int padding = Scaled(4), gap = Scaled(5), clearance = Scaled(10), rightGap = Scaled(4);
  ShapeLineVertical.SetLeft(point.x);
  ShapeLineHorizontal.SetTop(point.y);

  const std::u16string heightText = u"Высота: " + Decimal(Cursor.y + 1);
  LabelTextHorizontal.SetCaption(heightText);
  ShapeTextHorizontal.SetWidth(LabelTextHorizontal.TextWidth(heightText) + 2 * padding);
  if (ShapeTextHorizontal.Width() + clearance < Cursor.x)
    ShapeTextHorizontal.SetLeft(gap);
  else
    ShapeTextHorizontal.SetLeft(W - ShapeTextHorizontal.Width() - rightGap);
  if (ShapeLineHorizontal.Top() - ShapeTextHorizontal.Height() - clearance > 0)
    ShapeTextHorizontal.SetTop(ShapeLineHorizontal.Top() - ShapeTextHorizontal.Height() - gap);
  else
    ShapeTextHorizontal.SetTop(ShapeLineHorizontal.Top() + gap);
  LabelTextHorizontal.SetLeft(ShapeTextHorizontal.Left() + padding);
  LabelTextHorizontal.SetTop(ShapeTextHorizontal.Top() + padding);

  const std::u16string widthText = u"Ширина: " + Decimal(Cursor.x + 1);
  LabelTextVertical.SetCaption(widthText);
  ShapeTextVertical.SetWidth(LabelTextVertical.TextWidth(widthText) + 2 * padding);
  if (W < ShapeLineVertical.Left() + ShapeTextVertical.Width() + clearance)
    ShapeTextVertical.SetLeft(ShapeLineVertical.Left() - ShapeTextVertical.Width() - gap);
  else
    ShapeTextVertical.SetLeft(ShapeLineVertical.Left() + gap);
  if (ShapeTextVertical.Height() + clearance < Cursor.y)
    ShapeTextVertical.SetTop(gap);
  else
    ShapeTextVertical.SetTop(H - ShapeTextVertical.Height() - gap);
  LabelTextVertical.SetLeft(ShapeTextVertical.Left() + padding);
  LabelTextVertical.SetTop(ShapeTextVertical.Top() + padding);
}

}  // namespace vorneka
