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
  // The lines span the monitor with the point, and the read-outs keep to
  // it: positions below are on that monitor (origin mx, my), and the
  // read-outs count its own pixels.
  const Monitor& monitor = MonitorOf(point);
  TakeScale(monitor.dpi);
  const int mx = monitor.bounds.left, my = monitor.bounds.top;
  const int W = monitor.bounds.width, H = monitor.bounds.height;
  const Point cursor{Cursor.x - mx, Cursor.y - my};
  const Point counted = PhysicalPoint(monitor, Cursor);
  // The gaps and the black around the text are 96-dpi pixels, at the
  // monitor's scale like the text itself.
  const int padding = Scaled(4), gap = Scaled(5), clearance = Scaled(10), rightGap = Scaled(4);
  ShapeLineVertical.SetBounds({point.x, my, ShapeLineVertical.Width(), H});
  ShapeLineHorizontal.SetBounds({mx, point.y, W, ShapeLineHorizontal.Height()});
  const int lineTop = point.y - my, lineLeft = point.x - mx;

  const std::u16string heightText = u"Высота: " + Decimal(counted.y + 1);
  LabelTextHorizontal.SetCaption(heightText);
  ShapeTextHorizontal.SetWidth(LabelTextHorizontal.TextWidth(heightText) + 2 * padding);
  if (ShapeTextHorizontal.Width() + clearance < cursor.x)
    ShapeTextHorizontal.SetLeft(mx + gap);
  else
    ShapeTextHorizontal.SetLeft(mx + W - ShapeTextHorizontal.Width() - rightGap);
  if (lineTop - ShapeTextHorizontal.Height() - clearance > 0)
    ShapeTextHorizontal.SetTop(my + lineTop - ShapeTextHorizontal.Height() - gap);
  else
    ShapeTextHorizontal.SetTop(my + lineTop + gap);
  LabelTextHorizontal.SetLeft(ShapeTextHorizontal.Left() + padding);
  LabelTextHorizontal.SetTop(ShapeTextHorizontal.Top() + padding);

  const std::u16string widthText = u"Ширина: " + Decimal(counted.x + 1);
  LabelTextVertical.SetCaption(widthText);
  ShapeTextVertical.SetWidth(LabelTextVertical.TextWidth(widthText) + 2 * padding);
  if (W < lineLeft + ShapeTextVertical.Width() + clearance)
    ShapeTextVertical.SetLeft(mx + lineLeft - ShapeTextVertical.Width() - gap);
  else
    ShapeTextVertical.SetLeft(mx + lineLeft + gap);
  if (ShapeTextVertical.Height() + clearance < cursor.y)
    ShapeTextVertical.SetTop(my + gap);
  else
    ShapeTextVertical.SetTop(my + H - ShapeTextVertical.Height() - gap);
  LabelTextVertical.SetLeft(ShapeTextVertical.Left() + padding);
  LabelTextVertical.SetTop(ShapeTextVertical.Top() + padding);
}

}  // namespace vorneka
