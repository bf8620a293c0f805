// The integer form of settings values: how a value's text becomes a 32-bit
// integer (or fails, so the key's default applies) and how an integer is
// written. Kept apart from the INI codec because the rules are the
// program's, not the file format's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorneka {

// Leading spaces, an optional sign, then decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X", running to the end of the text.
// A text of three or more characters starting "0x"/"0X" has those two
// characters read as "$". Decimal values must fit the signed 32-bit range;
// hexadecimal digits are a 32-bit pattern, so "$FFFFFFFF" is -1. Anything
// else, the empty text included, gives no value.
std::optional<std::int32_t> ParseInt32(std::u16string_view text);

// Decimal digits with a leading "-" when negative.
std::u16string FormatInt32(std::int32_t value);

}  // namespace vorneka
