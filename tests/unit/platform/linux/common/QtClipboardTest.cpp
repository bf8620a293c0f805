// The clipboard's offer encodes each format once, at the first request, and
// serves those same bytes to every later one.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/linux/common/QtClipboard.h"

namespace vorneka::linuxshell {
namespace {

// Every pixel is set from its x and y, so a decode that drops or moves pixels fails the
// comparison.
QImage Picture() {
  QImage picture(37, 21, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 7, y * 11, (x ^ y) * 5));
  return picture;
}

// Reads with the named format, then converts to RGB32 so the result compares equal to Picture
// whatever format the reader returns.
QImage Decoded(QByteArray bytes, const char* format) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer, format).read().convertToFormat(QImage::Format_RGB32);
}

TEST(PictureOffer, EachFormatIsEncodedOnceAtItsFirstRequest) {
  PictureOffer offer(Picture());
  EXPECT_EQ(offer.Encodes(), 0);
  const QByteArray png = offer.data(QStringLiteral("image/png"));
  EXPECT_EQ(offer.Encodes(), 1);
  EXPECT_EQ(Decoded(png, "png"), Picture());
  // Three more requests get the same bytes and leave the count at 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(offer.data(QStringLiteral("image/png")), png);
  EXPECT_EQ(offer.Encodes(), 1);

  const QByteArray bmp = offer.data(QStringLiteral("image/bmp"));
  EXPECT_EQ(Decoded(bmp, "bmp"), Picture());
  EXPECT_EQ(offer.data(QStringLiteral("image/bmp")), bmp);
  EXPECT_EQ(offer.Encodes(), 2);

  // A format the offer does not hold gives empty bytes and encodes nothing.
  EXPECT_TRUE(offer.data(QStringLiteral("text/plain")).isEmpty());
  EXPECT_EQ(offer.Encodes(), 2);
}

}  // namespace
}  // namespace vorneka::linuxshell
