// Conversions between the program's UTF-16 text and the bytes of files.
// The settings file is written in the system's 8-bit code page; the platform
// hands in the codec for it (Windows-1251 on a Russian Windows, UTF-8 on
// Linux), so the portable code never asks the system itself.
#pragma once

#include <string>
#include <string_view>

namespace vorneka {

class TextCodec {
 public:
  virtual ~TextCodec();
  // Bytes that the encoding cannot hold become U+FFFD; never throws.
  virtual std::u16string Decode(std::string_view bytes) const = 0;
  // Characters that the encoding cannot hold become a replacement ("?" for
  // 8-bit code pages); never throws.
  virtual std::string Encode(std::u16string_view text) const = 0;
};

// UTF-8. Invalid sequences and unpaired surrogates become U+FFFD.
class Utf8Codec final : public TextCodec {
 public:
  std::u16string Decode(std::string_view bytes) const override;
  std::string Encode(std::u16string_view text) const override;
};

// Windows-1251 (Cyrillic). The one byte the code page leaves unassigned,
// 0x98, maps to U+0098 and back, so every byte survives a round trip.
class Cp1251Codec final : public TextCodec {
 public:
  std::u16string Decode(std::string_view bytes) const override;
  std::string Encode(std::u16string_view text) const override;
};

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// UTF-8 that keeps every byte: a byte that is not part of valid UTF-8
// decodes to U+DC80..U+DCFF (a lone low surrogate, which valid text never
// holds) and encodes back to itself, so any byte string survives the way
// through text. Linux file names are such byte strings.
std::u16string FromUtf8KeepingBytes(std::string_view bytes);
std::string ToUtf8KeepingBytes(std::u16string_view text);
// True when text holds such a kept byte: no valid UTF-8 text can carry it.
bool HasKeptBytes(std::u16string_view text);

// UTF-8 keeping bytes, for a file that holds Linux paths (the settings
// file on Linux): a folder named with bytes that are not UTF-8 is written
// as those bytes and read back as the same folder.
class Utf8KeepingBytesCodec final : public TextCodec {
 public:
  std::u16string Decode(std::string_view bytes) const override;
  std::string Encode(std::u16string_view text) const override;
};

}  // namespace vorneka
