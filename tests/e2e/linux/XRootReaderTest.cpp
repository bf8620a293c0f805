// The screen reads' memory on the test's X display: an image a read handed
// out keeps its pixels while it lives, and the next read takes them again
// once it is gone.
#include <gtest/gtest.h>

#include <memory>

#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XRootReader.h"

namespace vorneka::x11 {
namespace {

TEST(XRootReaderTest, AnImageFromAReadHoldsItsPixelsUntilItIsGone) {
  const std::unique_ptr<XDisplay> display = XDisplay::Open();
  ASSERT_NE(display, nullptr) << "no X display";
  XRootReader reader(*display);
  const Rect area{0, 0, 64, 32};

  Image first, second;
  ASSERT_TRUE(reader.Read(area, first));
  ASSERT_TRUE(reader.Read(area, second));
  ASSERT_NE(first.Data(), nullptr);
  EXPECT_NE(second.Data(), first.Data()) << "read into pixels an image still holds";

  const Pixel* const freed = second.Data();
  second = Image();
  Image third;
  ASSERT_TRUE(reader.Read(area, third));
  EXPECT_EQ(third.Data(), freed) << "pixels nothing holds are read into again";
}

}  // namespace
}  // namespace vorneka::x11
