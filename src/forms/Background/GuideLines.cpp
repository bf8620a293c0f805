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

constexpr int kTextPadding = 4;  // black around the text, each side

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
  ShapeLineVertical.SetLeft(point.x);
  ShapeLineHorizontal.SetTop(point.y);

  const std::u16string heightText = u"Высота: " + Decimal(Cursor.y + 1);
  LabelTextHorizontal.SetCaption(heightText);
  ShapeTextHorizontal.SetWidth(LabelTextHorizontal.TextWidth(heightText) + 2 * kTextPadding);
  if (ShapeTextHorizontal.Width() + 10 < Cursor.x)
    ShapeTextHorizontal.SetLeft(5);
  else
    ShapeTextHorizontal.SetLeft(W - ShapeTextHorizontal.Width() - 4);
  if (ShapeLineHorizontal.Top() - ShapeTextHorizontal.Height() - 10 > 0)
    ShapeTextHorizontal.SetTop(ShapeLineHorizontal.Top() - ShapeTextHorizontal.Height() - 5);
  else
    ShapeTextHorizontal.SetTop(ShapeLineHorizontal.Top() + 5);
  LabelTextHorizontal.SetLeft(ShapeTextHorizontal.Left() + kTextPadding);
  LabelTextHorizontal.SetTop(ShapeTextHorizontal.Top() + kTextPadding);

  const std::u16string widthText = u"Ширина: " + Decimal(Cursor.x + 1);
  LabelTextVertical.SetCaption(widthText);
  ShapeTextVertical.SetWidth(LabelTextVertical.TextWidth(widthText) + 2 * kTextPadding);
  if (W < ShapeLineVertical.Left() + ShapeTextVertical.Width() + 10)
    ShapeTextVertical.SetLeft(ShapeLineVertical.Left() - ShapeTextVertical.Width() - 5);
  else
    ShapeTextVertical.SetLeft(ShapeLineVertical.Left() + 5);
  if (ShapeTextVertical.Height() + 10 < Cursor.y)
    ShapeTextVertical.SetTop(5);
  else
    ShapeTextVertical.SetTop(H - ShapeTextVertical.Height() - 5);
  LabelTextVertical.SetLeft(ShapeTextVertical.Left() + kTextPadding);
  LabelTextVertical.SetTop(ShapeTextVertical.Top() + kTextPadding);
}

}  // namespace vorneka
