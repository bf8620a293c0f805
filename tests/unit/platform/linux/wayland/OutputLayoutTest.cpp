// The active output's place in a screenshot of the whole desktop.
#include <gtest/gtest.h>

#include "platform/linux/wayland/OutputLayout.h"

namespace vorneka::linuxshell {
namespace {

// Each case gives the outputs as {x, y, width, height, scale}, with width and height in physical
// pixels and x, y on the logical plane, as the scale-2 cases show: two 3840-wide outputs at x 0
// and 1920.
TEST(OutputLayout, ActiveOutputsOriginInTheDesktopPicture) {
  struct Case {
    const char* name;
    std::vector<OutputPlace> outputs;
    std::size_t active;
    int pictureWidth, pictureHeight;
    // The expected top-left of the active output inside a pictureWidth x pictureHeight picture; in
    // "left of the origin" the desktop starts at x -1280, so the output at 0 lands at 1280.
    Point origin;
  } const cases[] = {
      {"one output", {{0, 0, 1920, 1080, 1}}, 0, 1920, 1080, {0, 0}},
      {"second of two side by side", {{0, 0, 1920, 1080, 1}, {1920, 0, 1920, 1080, 1}}, 1, 3840, 1080, {1920, 0}},
      {"first of two", {{0, 0, 1920, 1080, 1}, {1920, 0, 1920, 1080, 1}}, 0, 3840, 1080, {0, 0}},
      {"both at scale 2: physical pixels", {{0, 0, 3840, 2160, 2}, {1920, 0, 3840, 2160, 2}}, 1, 7680, 2160,
       {3840, 0}},
      {"a smaller one lower down", {{0, 0, 1920, 1080, 1}, {1920, 300, 1280, 720, 1}}, 1, 3200, 1080, {1920, 300}},
      {"left of the origin", {{-1280, 0, 1280, 720, 1}, {0, 0, 1920, 1080, 1}}, 1, 3200, 1080, {1280, 0}},
      {"the active output alone", {{0, 0, 1920, 1080, 1}, {1920, 0, 1280, 720, 1}}, 1, 1280, 720, {0, 0}},
  };
  for (const Case& c : cases) {
    // The last case passes a picture exactly the active output's size, so the origin is 0, 0
    // however the outputs are arranged.
    const Point origin = OriginInDesktopPicture(c.outputs, c.active, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(origin.x, c.origin.x) << c.name;
    EXPECT_EQ(origin.y, c.origin.y) << c.name;
  }
}

// Outputs of different scales in a picture taken at the highest: the
// scale-1 output's pixel is every second of the picture's, the scale-2
// output's one to one.
TEST(OutputLayout, CutInADesktopPictureFollowsEachOutputsScale) {
  struct Case {
    const char* name;
    std::vector<OutputPlace> outputs;
    std::size_t active;
    int pictureWidth, pictureHeight;
    // pixel is a pixel of the active output, and inPicture is where it lies in the picture.
    Point pixel, inPicture;
  } const cases[] = {
      {"scale 1 in a factor-2 picture", {{0, 0, 1920, 1080, 1}, {1920, 0, 2560, 1440, 2}}, 0, 6400, 2160, {5, 7},
       {10, 14}},
      {"scale 2 in a factor-2 picture", {{0, 0, 1920, 1080, 1}, {1920, 0, 2560, 1440, 2}}, 1, 6400, 2160, {5, 7},
       {3845, 7}},
      {"scale 2 in a factor-1 picture", {{0, 0, 1920, 1080, 1}, {1920, 0, 2560, 1440, 2}}, 1, 3200, 1080, {5, 7},
       {1922, 3}},
      {"one to one at one scale", {{0, 0, 1920, 1080, 1}, {1920, 0, 1280, 720, 1}}, 1, 3200, 1080, {5, 7}, {1925, 7}},
      {"a picture of the output alone", {{0, 0, 1920, 1080, 1}, {1920, 0, 1280, 720, 1}}, 1, 1280, 720, {5, 7},
       {5, 7}},
  };
  for (const Case& c : cases) {
    // Worked from "scale 2 in a factor-1 picture": the logical desktop is 1920 + 2560 / 2 = 3200
    // wide, so the picture is at factor 1, and output pixel 5, 7 halves to 2, 3 after the 1920
    // offset, giving 1922, 3.
    const Point at = CutInDesktopPicture(c.outputs, c.active, c.pictureWidth, c.pictureHeight).At(c.pixel);
    EXPECT_EQ(at.x, c.inPicture.x) << c.name;
    EXPECT_EQ(at.y, c.inPicture.y) << c.name;
  }
}

// Each output keeps its physical size and its side of the others; a
// stretch covered by a scale-2 output is twice as long on the plane.
TEST(OutputLayout, PhysicalLayoutKeepsEachOutputsPixelsAndArrangement) {
  struct Case {
    const char* name;
    std::vector<OutputPlace> outputs;
    // placed holds the physical rectangles in the order of the outputs, shifted so the desktop
    // starts at 0, 0.
    std::vector<Rect> placed;
  } const cases[] = {
      {"one output", {{0, 0, 1920, 1080, 1}}, {{0, 0, 1920, 1080}}},
      {"two side by side", {{0, 0, 1920, 1080, 1}, {1920, 0, 1280, 720, 1}}, {{0, 0, 1920, 1080}, {1920, 0, 1280, 720}}},
      {"left of the origin", {{-1280, 0, 1280, 720, 1}, {0, 0, 1920, 1080, 1}}, {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}}},
      {"both at scale 2", {{0, 0, 3840, 2160, 2}, {1920, 0, 3840, 2160, 2}}, {{0, 0, 3840, 2160}, {3840, 0, 3840, 2160}}},
      {"a scale-2 output right of a scale-1 one",
       {{0, 0, 1920, 1080, 1}, {1920, 0, 2560, 1440, 2}},
       {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}}},
      {"a scale-1 output right of and below a scale-2 one",
       {{0, 0, 2560, 1440, 2}, {1280, 200, 1920, 1080, 1}},
       {{0, 0, 2560, 1440}, {2560, 400, 1920, 1080}}},
      {"one below the other", {{0, 0, 1920, 1080, 1}, {0, 1080, 2560, 1440, 2}}, {{0, 0, 1920, 1080}, {0, 1080, 2560, 1440}}},
  };
  for (const Case& c : cases) {
    // In "a scale-1 output right of and below a scale-2 one" the logical offsets 1280 and 200 lie
    // across the scale-2 output, so both double, to 2560 and 400.
    const std::vector<Rect> placed = PhysicalLayout(c.outputs);
    // A size mismatch ends the case here, before the loop indexes c.placed.
    ASSERT_EQ(placed.size(), c.placed.size()) << c.name;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i], c.placed[i]) << c.name << ", output " << i << ": " << placed[i].left << ", "
                                        << placed[i].top << " " << placed[i].width << " x " << placed[i].height;
    }
  }
}

}  // namespace
}  // namespace vorneka::linuxshell
