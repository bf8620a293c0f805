// UTF-8 and Windows-1251 conversions: valid text, bad bytes, lost characters.
#include "core/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorneka {
namespace {

struct Utf8Case {
  std::string_view bytes;
  std::u16string_view text;
};

class FromUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(FromUtf8Test, Decodes) { EXPECT_EQ(FromUtf8(GetParam().bytes), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FromUtf8Test,
    ::testing::Values(Utf8Case{"Settings.ini", u"Settings.ini"},
                      Utf8Case{"\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", u"Папка"},
                      Utf8Case{"\xE2\x82\xAC", u"€"}, Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"},
                      // invalid sequences: each bad byte becomes U+FFFD, good text around survives
                      Utf8Case{"a\xFF" "b", u"a\uFFFDb"}, Utf8Case{"a\x80", u"a\uFFFD"},
                      Utf8Case{"\xD0", u"\uFFFD"}, Utf8Case{"\xC0\xAF", u"\uFFFD\uFFFD"},
                      Utf8Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)}));

TEST(ToUtf8Test, EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(ToUtf8(u"Папка"), "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");
  EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(Cp1251CodecTest, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  const Cp1251Codec codec;
  const std::u16string text = codec.Decode(all);
  ASSERT_EQ(text.size(), 256u);
  EXPECT_EQ(codec.Encode(text), all);
}

TEST(Cp1251CodecTest, MapsCyrillicAndMarksWhatItCannotHold) {
  const Cp1251Codec codec;
  EXPECT_EQ(codec.Decode("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \x88 \xB9"), u"Привет Ёё € №");
  EXPECT_EQ(codec.Encode(u"Привет Ёё € №"), "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \x88 \xB9");
  EXPECT_EQ(codec.Encode(u"café 日\U0001F600"), "caf? ??");
}

// Bytes kept through text: any byte string comes back whole, valid UTF-8
// reads as FromUtf8 reads it, and only bytes that are not UTF-8 become
// kept bytes (U+DC80..U+DCFF).
TEST(Utf8KeepingBytesTest, EveryByteStringSurvivesTheWayThroughText) {
  struct Case {
    std::string bytes;
    bool kept;
  };
  std::vector<Case> cases = {
      {"/home/u/Снимки 日本 😀/", false},
      {"/tmp/caf\xe9/", true},           // Latin-1
      {"\xff\xfe", true},                // never UTF-8
      {"\xe2\x82", true},                // cut short
      {"\xe2\x82" "A", true},            // cut short, then ASCII
      {"\xc0\xaf", true},                // overlong "/"
      {"\xed\xa0\x80", true},            // a surrogate's own encoding
      {"\xf4\x90\x80\x80", true},        // past U+10FFFF
      {"\xed\xb3\xbf", true},            // U+DCFF written as UTF-8 (a kept byte's look-alike)
      {"", false},
  };
  for (int b = 0; b < 256; ++b) cases.push_back({std::string(1, char(b)), b >= 0x80});
  for (const Case& c : cases) {
    const std::u16string text = FromUtf8KeepingBytes(c.bytes);
    EXPECT_EQ(ToUtf8KeepingBytes(text), c.bytes) << testing::PrintToString(c.bytes);
    EXPECT_EQ(HasKeptBytes(text), c.kept) << testing::PrintToString(c.bytes);
    if (!c.kept) {
      EXPECT_EQ(text, FromUtf8(c.bytes));
    }
    const Utf8KeepingBytesCodec codec;
    EXPECT_EQ(codec.Encode(codec.Decode(c.bytes)), c.bytes);
  }
  EXPECT_EQ(FromUtf8KeepingBytes("a\xff/"), (std::u16string{u'a', char16_t(0xDCFF), u'/'}));
  // The plain codec still replaces them.
  EXPECT_EQ(FromUtf8("a\xff/"), u"a\uFFFD/");
  // Lone surrogates that are not kept bytes cannot be written as UTF-8.
  EXPECT_EQ(ToUtf8KeepingBytes(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC7F)}),
            "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorneka
