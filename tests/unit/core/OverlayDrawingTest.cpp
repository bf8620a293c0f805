// The overlay's drawing pieces: the repaint rule of the controls, the exact
// dirty region, and the software canvas's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "core/DirtyRegion.h"
#include "core/ImageControl.h"
#include "core/Label.h"
#include "core/PaintBox.h"
#include "core/Shape.h"
#include "core/SoftwareCanvas.h"
#include "fakes/BlockTextRenderer.h"

namespace vorneka {
namespace {

// Records each rectangle a control invalidates or reports as drawn, in call order, so the tests
// can compare whole sequences against expected ones.
struct MarkedAreas final : IControlParent {
  std::vector<Rect> invalidated, drawn;
  void InvalidateRect(const Rect& r) override { invalidated.push_back(r); }
  void CanvasDrawn(const Rect& r) override { drawn.push_back(r); }
};

TEST(Control, AChangeMarksTheOldAndNewAreaAndTheSameValueMarksNothing) {
  MarkedAreas parent;
  TShape shape(parent);
  shape.SetBounds({10, 10, 5, 5});  // visible by default
  // SetBounds has already marked the first area; clearing it leaves only what the later calls
  // mark.
  parent.invalidated.clear();

  // Each of these calls gives the value the shape already has, or changes only the tag, so none of
  // them may invalidate anything.
  shape.SetLeft(10);
  shape.SetVisible(true);
  shape.SetPenColor(kBlack);
  shape.SetTag(1);
  EXPECT_TRUE(parent.invalidated.empty());

  // A move marks the old area first and then the new one, so that both the vacated and the covered
  // pixels get repainted.
  shape.SetLeft(12);
  EXPECT_EQ(parent.invalidated, (std::vector<Rect>{{10, 10, 5, 5}, {12, 10, 5, 5}}));

  parent.invalidated.clear();
  // Hide marks the last shown area once; the move while hidden marks nothing, and Show then marks
  // the area at the new top, 40.
  shape.Hide();
  shape.SetTop(40);  // hidden: nothing shows, nothing to repaint
  EXPECT_EQ(parent.invalidated, (std::vector<Rect>{{12, 10, 5, 5}}));
  shape.Show();
  EXPECT_EQ(parent.invalidated.back(), (Rect{12, 40, 5, 5}));
}

TEST(Shape, ANegativeSizeIsPaintedAsTheRectangleItSpans) {
  struct Case {
    Rect bounds, painted;
  };
  // With a negative size the painted rectangle starts at the far edge. For example, {300, 200,
  // -199, -99} paints from 300 - 199 = 101 and 200 - 99 = 101, at 199 x 99. A zero width paints
  // nothing, even with a height of 7.
  const Case cases[] = {{{100, 100, 201, 101}, {100, 100, 201, 101}}, {{300, 200, -199, -99}, {101, 101, 199, 99}},
                        {{50, 50, -2, 3}, {48, 50, 2, 3}},            {{50, 50, 0, 7}, {50, 50, 0, 0}},
                        {{50, 50, 1, 1}, {50, 50, 1, 1}}};
  MarkedAreas parent;
  for (const Case& c : cases) {
    TShape shape(parent);
    shape.SetBounds(c.bounds);
    EXPECT_EQ(shape.PaintRect(), c.painted);
  }
}

TEST(Label, SizesItselfToItsTextAndImageToItsPicture) {
  MarkedAreas parent;
  BlockTextRenderer text;
  TLabel label(parent, text);
  label.SetCaption(u"Высота: 12");
  EXPECT_EQ(label.Width(), 60);
  EXPECT_EQ(label.Height(), 13);

  const Image picture(7, 3);
  TImage image(parent);
  image.SetPicture(&picture);
  EXPECT_EQ(image.BoundsRect(), (Rect{0, 0, 7, 3}));
}

TEST(PaintBox, ItsCanvasReportsStrokesInParentPixelsAndMovingTheBoxClearsThem) {
  MarkedAreas parent;
  TPaintBox box(parent);
  box.SetBounds({100, 50, 40, 30});
  box.Canvas.Pen = {kRed, 4};
  box.Canvas.MoveTo({10, 10});
  box.Canvas.LineTo({20, 10});
  EXPECT_EQ(box.Canvas.PenPos(), (Point{20, 10}));
  // The reported area is the stroke widened by half the pen width, 2 pixels, on each side, then
  // moved by the box's (100, 50). That gives x from 110 - 2 = 108 to 122, a width of 14, and y
  // from 58, a height of 4.
  EXPECT_EQ(parent.drawn, (std::vector<Rect>{{108, 58, 14, 4}}));
  // The strokes are kept in the box's own pixels, not in the parent's.
  EXPECT_EQ(box.Strokes().Pixels().At(15, 10), kRed);

  // Even a one-pixel move clears the strokes.
  box.SetLeft(101);
  EXPECT_EQ(box.Strokes().Pixels().At(15, 10), 0u);
  EXPECT_EQ(box.Canvas.PenPos(), (Point{20, 10}));  // the pen position persists
}

TEST(DirtyRegion, KeepsExactlyTheMarkedPixels) {
  struct Case {
    const char* name;
    std::vector<Rect> added, kept;
  };
  // The region keeps exactly the marked pixels. In "offset squares stay apart", the first two
  // squares share their rows and join into 27 x 22. The third starts 3 rows lower, so it stays a
  // separate rectangle, because joining it would add pixels that were never marked.
  const Case cases[] = {
      {"covered is dropped", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
      {"covering replaces", {{2, 2, 3, 3}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
      {"same columns join", {{0, 0, 10, 5}, {0, 5, 10, 5}}, {{0, 0, 10, 10}}},
      {"same rows overlap join", {{0, 0, 10, 5}, {8, 0, 10, 5}}, {{0, 0, 18, 5}}},
      {"offset squares stay apart", {{0, 0, 22, 22}, {5, 0, 22, 22}, {5, 3, 22, 22}},
       {{0, 0, 27, 22}, {5, 3, 22, 22}}},
      {"empty is ignored", {{0, 0, 0, 10}, {3, 3, -2, 2}}, {}},
  };
  for (const Case& c : cases) {
    DirtyRegion region;
    for (const Rect& r : c.added) region.Add(r);
    EXPECT_EQ(region.Take(), c.kept) << c.name;
    // Take hands over the rectangles and leaves the region empty.
    EXPECT_TRUE(region.Empty());
  }
}

TEST(SoftwareCanvas, DrawsOnlyInsideTheClip) {
  Image target(8, 6, kBlack);
  BlockTextRenderer text;
  SoftwareCanvas canvas(target.View(), text);
  // The clip spans x 1 to 6 and y 1 to 4, so the oversized fill only reaches those pixels.
  canvas.SetClip({1, 1, 6, 4});
  canvas.FillRect({-5, -5, 100, 100}, kLime);
  canvas.FrameRect({0, 0, 8, 6}, kRed, 1);  // wholly outside the clip
  canvas.FrameRect({2, 2, 4, 3}, kWhite, 1);
  // In the map, '.' stays black, 'L' is the clipped lime fill and 'W' is the one-pixel white
  // frame.
  const char* expected[] = {"........", ".LLLLLL.", ".LWWWWL.", ".LWLLWL.", ".LWWWWL.", "........"};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const char c = expected[y][x];
      EXPECT_EQ(target.At(x, y), c == 'L' ? kLime : c == 'W' ? kWhite : kBlack) << x << "," << y;
    }
}

TEST(SoftwareCanvas, LaysPicturesOverWithStraightAlphaAndClipsText) {
  Image target(4, 1, Rgb(0, 0, 200));
  BlockTextRenderer text;
  SoftwareCanvas canvas(target.View(), text);
  Image picture(3, 1);
  picture.At(0, 0) = Argb(0, 255, 255, 255);
  picture.At(1, 0) = Argb(255, 10, 20, 30);
  picture.At(2, 0) = Argb(128, 255, 0, 0);
  // The picture is placed from x = 1, so target pixel 0 keeps its blue. A fully transparent pixel
  // leaves the target as it is, and an opaque one replaces it.
  canvas.DrawPicture({1, 0}, picture);
  EXPECT_EQ(target.At(0, 0), Rgb(0, 0, 200));
  EXPECT_EQ(target.At(1, 0), Rgb(0, 0, 200));
  EXPECT_EQ(target.At(2, 0), Rgb(10, 20, 30));
  EXPECT_EQ(target.At(3, 0), Rgb(128, 0, 100));  // 255 * 128/255 and 200 * 127/255, rounded

  Image page(20, 13, kBlack);
  SoftwareCanvas pageCanvas(page.View(), text);
  pageCanvas.DrawText({0, 0, 8, 13}, u"AB", Font{}, kWhite);  // the box cuts "B" after its first 1 pixel
  // Pixels 1 and 7 of row 2 are inked. Column 8 lies outside the 8-pixel-wide box and stays black.
  EXPECT_EQ(page.At(1, 2), kWhite);
  EXPECT_EQ(page.At(7, 2), kWhite);
  EXPECT_EQ(page.At(8, 2), kBlack);
}

}  // namespace
}  // namespace vorneka
