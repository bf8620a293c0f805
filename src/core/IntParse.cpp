// Integer parse and format of settings values.
#include "core/IntParse.h"

#include <string>

namespace vorneka {

namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  bool hex = false;
  if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    // The text reads as "$" followed by its third character onwards: no
    // blanks or sign can follow the "$".
    hex = true;
    i = 2;
  } else {
    while (i < text.size() && text[i] == u' ') ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      negative = text[i] == u'-';
      ++i;
    }
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
      hex = true;
      ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
      hex = true;
      i += 2;
    }
  }
  if (i == text.size()) return std::nullopt;

  // Unsigned arithmetic throughout: the hex pattern and the magnitude of
  // -2147483648 both need the full 32 bits.
  std::uint32_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (hex) {
      const int digit = HexDigit(text[i]);
      if (digit < 0 || magnitude > 0x0FFFFFFFu) return std::nullopt;
      magnitude = (magnitude << 4) | std::uint32_t(digit);
    } else {
      if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
      const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
      const std::uint32_t digit = std::uint32_t(text[i] - u'0');
      if (magnitude > (limit - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
    }
  }
  const std::uint32_t pattern = negative ? 0u - magnitude : magnitude;
  return static_cast<std::int32_t>(pattern);
}

std::u16string FormatInt32(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace vorneka
