// The integer parse of settings values, case by case.
#include "core/IntParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace vorneka {
namespace {

struct ParseCase {
  std::u16string_view text;
  std::optional<std::int32_t> expected;
};

class ParseInt32Test : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32Test, ReadsAsStated) {
  EXPECT_EQ(ParseInt32(GetParam().text), GetParam().expected) << std::string(GetParam().text.begin(), GetParam().text.end());
}

constexpr std::optional<std::int32_t> kFails = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt32Test,
    ::testing::Values(
        // decimal, leading spaces, sign
        ParseCase{u"65", 65}, ParseCase{u" 65", 65}, ParseCase{u"   -12", -12}, ParseCase{u"+7", 7},
        ParseCase{u"00012", 12}, ParseCase{u"0", 0},
        // hexadecimal prefixes, either case of digits
        ParseCase{u"0x41", 65}, ParseCase{u"0X41", 65}, ParseCase{u"$41", 65}, ParseCase{u"x41", 65},
        ParseCase{u"X41", 65}, ParseCase{u"$7f", 127}, ParseCase{u"+$7F", 127}, ParseCase{u"-$10", -16},
        ParseCase{u"-0x10", -16}, ParseCase{u" 0x41", 65}, ParseCase{u"0x0", 0},
        // eight hex digits are a bit pattern; leading zeros do not count
        ParseCase{u"$FFFFFFFF", -1}, ParseCase{u"$80000000", INT_MIN}, ParseCase{u"-$FFFFFFFF", 1},
        ParseCase{u"$000000041", 65}, ParseCase{u"$100000000", kFails},
        // the 32-bit decimal range
        ParseCase{u"2147483647", INT_MAX}, ParseCase{u"2147483648", kFails}, ParseCase{u"-2147483648", INT_MIN},
        ParseCase{u"-2147483649", kFails}, ParseCase{u"99999999999999999999", kFails},
        // digits must run to the end; nothing else is accepted
        ParseCase{u"", kFails}, ParseCase{u" ", kFails}, ParseCase{u"+", kFails}, ParseCase{u"$", kFails},
        ParseCase{u"0x", kFails}, ParseCase{u"P", kFails}, ParseCase{u"yes", kFails}, ParseCase{u"65 ", kFails},
        ParseCase{u"6 5", kFails}, ParseCase{u"- 5", kFails}, ParseCase{u"\t65", kFails}, ParseCase{u"0x-5", kFails},
        ParseCase{u"0x 5", kFails}, ParseCase{u"0xG", kFails}, ParseCase{u"FF", kFails}, ParseCase{u"1.5", kFails},
        ParseCase{u"\uFF11", kFails}));

TEST(FormatInt32Test, WritesDecimalThatParsesBack) {
  for (const std::int32_t value : {0, 7, -5, 65, INT_MAX, INT_MIN}) {
    const std::u16string text = FormatInt32(value);
    EXPECT_EQ(ParseInt32(text), value);
  }
  EXPECT_EQ(FormatInt32(-2147483647 - 1), u"-2147483648");
  EXPECT_EQ(FormatInt32(80), u"80");
}

}  // namespace
}  // namespace vorneka
