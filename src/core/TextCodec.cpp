// UTF-8 and Windows-1251 conversions for the settings file.
#include "core/TextCodec.h"

#include <array>
#include <cstdint>

namespace vorneka {

namespace {

// The strict codecs put this wherever a byte or unit cannot be converted.
constexpr char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks 1 to 4 bytes by the code point's size; e.g. U+0416 is below 0x800, so it becomes 0xC0 |
// 0x10 = 0xD0 then 0x80 | 0x16 = 0x96.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Above 0xFFFF, e.g. U+1F600: 0xF600 remains after the subtraction, giving 0xD800 + 0x3D = 0xD83D
// and 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += char16_t(c);
  } else {
    c -= 0x10000;
    out += char16_t(0xD800 + (c >> 10));
    out += char16_t(0xDC00 + (c & 0x3FF));
  }
}

// Bytes 0x80..0xBF of Windows-1251; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Only bytes 0x80..0xBF use the table; 0xC5, for instance, is computed as 0x0410 + 5 = U+0415.
char16_t Cp1251ToUnicode(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return char16_t(0x0410 + (b - 0xC0));
  return kCp1251High[b - 0x80];
}

// The table's index plus 0x80 is the byte; anything not found, including every surrogate unit,
// becomes '?'.
char Cp1251FromUnicode(char16_t c) {
  if (c < 0x80) return char(c);
  if (c >= 0x0410 && c <= 0x044F) return char(0xC0 + (c - 0x0410));
  for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
    if (kCp1251High[i] == c) return char(0x80 + i);
  }
  return '?';
}

}  // namespace

TextCodec::~TextCodec() = default;

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;  // kept bytes are 0x80..0xFF above it

bool IsKeptByte(char16_t c) { return c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF; }

// An invalid sequence consumes only its first byte, so the bytes after it may still start a valid
// sequence.
std::u16string DecodeUtf8(std::string_view bytes, bool keepBytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      out += char16_t(b0);
      ++i;
      continue;
    }
    // Length, smallest code point (rejects overlong forms) and first byte's bits.
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // Continuation bytes, 0xC0, 0xC1 and 0xF5..0xFF leave length at 0, so the byte is rejected
    // below.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4, c = b0 & 0x07, minimum = 0x10000;
    }
    // The bounds test runs first, so a sequence cut off by the end of input is rejected without
    // reading past it.
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms fall under minimum (E0 80 80 gives 0 < 0x800), F4 90 80 80 gives 0x110000,
    // above 0x10FFFF, and ED A0 80 decodes to the surrogate U+D800; all three are refused.
    if (valid && (c < minimum || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c))) valid = false;
    if (!valid) {
      out += keepBytes ? char16_t(kKeptByteBase + b0) : kReplacement;
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += length;
  }
  return out;
}

// Pairs are joined first: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string EncodeUtf8(std::u16string_view text, bool keepBytes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (keepBytes && IsKeptByte(text[i])) {
      out += char(text[i] - kKeptByteBase);
      continue;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) { return DecodeUtf8(bytes, false); }
std::string ToUtf8(std::u16string_view text) { return EncodeUtf8(text, false); }
std::u16string FromUtf8KeepingBytes(std::string_view bytes) { return DecodeUtf8(bytes, true); }
std::string ToUtf8KeepingBytes(std::u16string_view text) { return EncodeUtf8(text, true); }

// An empty text holds none.
bool HasKeptBytes(std::u16string_view text) {
  for (const char16_t c : text) {
    if (IsKeptByte(c)) return true;
  }
  return false;
}

std::u16string Utf8Codec::Decode(std::string_view bytes) const { return FromUtf8(bytes); }
std::string Utf8Codec::Encode(std::u16string_view text) const { return ToUtf8(text); }

std::u16string Utf8KeepingBytesCodec::Decode(std::string_view bytes) const { return FromUtf8KeepingBytes(bytes); }
std::string Utf8KeepingBytesCodec::Encode(std::u16string_view text) const { return ToUtf8KeepingBytes(text); }

// One unit per byte, so decoding never fails and keeps the input's length.
std::u16string Cp1251Codec::Decode(std::string_view bytes) const {
  std::u16string out;
  out.reserve(bytes.size());
  for (const char b : bytes) out += Cp1251ToUnicode(static_cast<unsigned char>(b));
  return out;
}

std::string Cp1251Codec::Encode(std::u16string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A surrogate pair is one character the code page cannot hold: one "?".
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    // After a pair, text[i] is its low half, which the table lacks.
    out += Cp1251FromUnicode(text[i]);
  }
  return out;
}

}  // namespace vorneka
