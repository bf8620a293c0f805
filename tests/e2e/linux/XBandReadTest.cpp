// The capture's screen read in bands, on the test's X display: the rows come
// in from the top, the same pixels as one whole read, and a band the server
// refuses part-way is an error for the rows from there on.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "core/Error.h"
#include "platform/linux/x11/XBandRead.h"
#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XRootReader.h"
#include "platform/linux/x11/XShmImage.h"

namespace vorneka::x11 {
namespace {

class XBandReadTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XDisplay::Open();
    ASSERT_NE(display_, nullptr) << "no X display";
    display_->RootSize(width_, height_);
  }
  // Rows of differing colours, drawn straight on the root window (the test
  // display has no other windows over it).
  void DrawStripes() {
    Display* x = display_->Get();
    GC gc = XCreateGC(x, display_->Root(), 0, nullptr);
    for (int y = 0; y < height_; y += 3) {
      XSetForeground(x, gc, (unsigned(y) * 2654435761u) & 0xFFFFFFu);
      XFillRectangle(x, display_->Root(), gc, 0, y, unsigned(width_), 3);
    }
    XFreeGC(x, gc);
    XSync(x, False);
  }
  std::shared_ptr<XShmImage> SharedImage(int width, int height) {
    auto image = std::make_shared<XShmImage>(*display_, DefaultVisual(display_->Get(), display_->ScreenNumber()),
                                             DefaultDepth(display_->Get(), display_->ScreenNumber()));
    if (!image->Resize(width, height) || !image->Shared()) return nullptr;
    return image;
  }

  int argc_ = 1;
  char name_[5] = "test";
  char* argv_[1] = {name_};
  QCoreApplication app_{argc_, argv_};
  std::unique_ptr<XDisplay> display_;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(XBandReadTest, TheRowsArriveFromTheTopAsOneWholeReadHasThem) {
  DrawStripes();
  const Rect screen{0, 0, width_, height_};
  XRootReader reader(*display_);
  Image banded;
  std::unique_ptr<IRowArrival> arrival;
  ASSERT_TRUE(reader.Begin(screen, banded, arrival));
  ASSERT_NE(arrival, nullptr) << "the whole screen is read in bands";
  // As the encoder asks: a batch at a time, then the rest.
  for (int rows = 16; rows < height_; rows += 16) arrival->AwaitRows(rows);
  arrival->AwaitRows(height_);
  arrival.reset();

  Image whole;
  ASSERT_TRUE(reader.Read(screen, whole));
  ASSERT_EQ(banded.Width(), whole.Width());
  ASSERT_EQ(banded.Height(), whole.Height());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; x += 97) {
      ASSERT_EQ(banded.At(x, y) & 0xFFFFFFu, whole.At(x, y) & 0xFFFFFFu) << "at " << x << ", " << y;
    }
  }
  EXPECT_NE(banded.At(0, 0) & 0xFFFFFFu, banded.At(0, 3) & 0xFFFFFFu) << "the stripes are on the screen";
}

TEST_F(XBandReadTest, ABandTheServerRefusesIsAnErrorForItsRowsOnly) {
  // Reaching 48 rows below the screen's foot: the first band (16 rows) is
  // on the screen, the second is refused.
  const Rect area{0, height_ - 16, 64, 64};
  const std::shared_ptr<XShmImage> image = SharedImage(area.width, area.height);
  ASSERT_NE(image, nullptr);
  XBandRead read(*display_, image, area);
  EXPECT_THROW(read.AwaitRows(area.height), Error);
  EXPECT_THROW(read.AwaitRows(17), Error);
  // Once the failure is known, the rows that came before it still count.
  EXPECT_NO_THROW(read.AwaitRows(16));
}

TEST_F(XBandReadTest, AskingForRowsBelowTheAreaWaitsForAllOfItsRows) {
  // A count past the area's foot is clamped to the area: once every row is
  // in, nothing is missing.
  const Rect area{0, 0, 64, 40};
  const std::shared_ptr<XShmImage> image = SharedImage(area.width, area.height);
  ASSERT_NE(image, nullptr);
  XBandRead read(*display_, image, area);
  EXPECT_NO_THROW(read.AwaitRows(area.height + 16));
  EXPECT_NO_THROW(read.AwaitRows(area.height));
}

}  // namespace
}  // namespace vorneka::x11
