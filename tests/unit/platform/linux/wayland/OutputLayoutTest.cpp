// The active output's place in a screenshot of the whole desktop.
#include <gtest/gtest.h>

#include "platform/linux/wayland/OutputLayout.h"

namespace vorneka::linuxshell {
namespace {

TEST(OutputLayout, ActiveOutputsOriginInTheDesktopPicture) {
  struct Case {
    const char* name;
    std::vector<OutputPlace> outputs;
    std::size_t active;
    int pictureWidth, pictureHeight;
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
    const Point origin = OriginInDesktopPicture(c.outputs, c.active, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(origin.x, c.origin.x) << c.name;
    EXPECT_EQ(origin.y, c.origin.y) << c.name;
  }
}

}  // namespace
}  // namespace vorneka::linuxshell
