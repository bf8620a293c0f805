/*
 * Tests that CaptureFileName joins the folder, the platform's separator, the name "Скриншот
 * (DD.MM.YYYY HH-MM-SS)", an optional copy number and the extension chosen by format.
 */
#include "core/CaptureFileName.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TextCodec.h"

namespace vorneka {
namespace {

// The fields are year, month, day, hour, minute and second, as the expected names show.
constexpr LocalTime kMarch5th{2024, 3, 5, 14, 7, 9};

TEST(CaptureFileName, FolderSeparatorTimeAndExtension) {
  struct Case {
    std::u16string folder;
    char16_t separator;
    LocalTime time;
    std::int32_t format;
    std::u16string expected;
  };
  // A separator is added only when the folder does not already end in it. The year is padded to
  // four digits, so 987 becomes 0987.
  const Case cases[] = {
      {u"C:\\Shots", u'\\', kMarch5th, 1, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09).jpg"},
      {u"C:\\Shots\\", u'\\', kMarch5th, 1, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09).jpg"},
      {u"/home/u/Снимки", u'/', kMarch5th, 2, u"/home/u/Снимки/Скриншот (05.03.2024 14-07-09).bmp"},
      {u"/home/u/Снимки/", u'/', kMarch5th, 2, u"/home/u/Снимки/Скриншот (05.03.2024 14-07-09).bmp"},
      // Only the platform's separator counts as the folder's end.
      {u"/home/u/a\\", u'/', kMarch5th, 2, u"/home/u/a\\/Скриншот (05.03.2024 14-07-09).bmp"},
      {u"D:\\", u'\\', {2009, 12, 31, 23, 59, 58}, 1, u"D:\\Скриншот (31.12.2009 23-59-58).jpg"},
      {u"D:", u'\\', {987, 1, 1, 0, 0, 0}, 1, u"D:\\Скриншот (01.01.0987 00-00-00).jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptureFileName(c.folder, c.separator, c.time, c.format), c.expected) << ToUtf8(c.expected);
  }
}

// Later captures within the same second: the number goes between the time
// and the extension; the first copy has none.
TEST(CaptureFileName, ACopyNumberFromTwoOnGoesBeforeTheExtension) {
  struct Case {
    int copy;
    std::int32_t format;
    std::u16string expected;
  };
  // Copy 1 adds no number, and later copies add " (N)" before the extension.
  const Case cases[] = {
      {1, 1, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09).jpg"},
      {2, 1, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09) (2).jpg"},
      {3, 2, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09) (3).bmp"},
      {10, 2, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09) (10).bmp"},
      {9999, 1, u"C:\\Shots\\Скриншот (05.03.2024 14-07-09) (9999).jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptureFileName(u"C:\\Shots", u'\\', kMarch5th, c.format, c.copy), c.expected) << c.copy;
  }
}

TEST(CaptureFileName, EveryFormatButOneIsBmp) {
  // Only format 1 gives ".jpg". Zero, negative numbers and the largest int32 all fall back to
  // ".bmp".
  for (std::int32_t format : {0, 2, 3, 7, -1, 2147483647}) {
    const std::u16string name = CaptureFileName(u"C:\\Shots", u'\\', kMarch5th, format);
    EXPECT_EQ(name.substr(name.size() - 4), u".bmp") << format;
  }
}

}  // namespace
}  // namespace vorneka
