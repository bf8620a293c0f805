// Which encoding a file is read in and written back in, byte for byte.
#include "core/IniEncoding.h"

#include <gtest/gtest.h>

#include "core/TextCodec.h"

namespace vorneka {
namespace {

// Windows-1251 is passed as the code page even for marked files, so the encoding chosen must come
// from the bytes themselves.
const Cp1251Codec kCp1251;
const Utf8Codec kUtf8;

// Writes each UTF-16 unit low byte first. For example, 'Ж' (U+0416) becomes 0x16 then 0x04.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

// The FF FE mark selects UTF-16LE. New lines and a new section are then written in UTF-16LE behind
// the same mark, not in the code page passed.
TEST(IniEncodingTest, Utf16LeFileIsReadAndWrittenAsUtf16Le) {
  const std::string bytes = "\xFF\xFE" + Utf16Le(u"[Main]\r\nK=Ж日\r\n");
  DecodedIni ini = DecodeIni(bytes, kCp1251);
  ASSERT_EQ(ini.encoding, IniEncoding::Utf16Le);
  EXPECT_EQ(ini.document.ReadString(u"main", u"k", u""), u"Ж日");
  ini.document.WriteString(u"Main", u"New", u"Ё");
  ini.document.WriteString(u"Other", u"X", u"1");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251),
            "\xFF\xFE" + Utf16Le(u"[Main]\r\nK=Ж日\r\nNew=Ё\r\n[Other]\r\nX=1\r\n"));
}

TEST(IniEncodingTest, Utf16LeOddLastByteIsDropped) {
  // The trailing "Z" makes the byte count odd. It is lost, and the unbroken last line gets CR LF
  // when L is added after it.
  const std::string bytes = "\xFF\xFE" + Utf16Le(u"[M]\r\nK=1") + "Z";
  DecodedIni ini = DecodeIni(bytes, kCp1251);
  EXPECT_EQ(ini.document.ReadString(u"M", u"K", u""), u"1");
  ini.document.WriteString(u"M", u"L", u"2");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251), "\xFF\xFE" + Utf16Le(u"[M]\r\nK=1\r\nL=2\r\n"));
}

TEST(IniEncodingTest, Utf8MarkedFileStaysUtf8WhateverTheCodePage) {
  // The EF BB BF mark selects UTF-8 with the mark, and Ё is written as D0 81 although Windows-1251
  // is passed.
  DecodedIni ini = DecodeIni("\xEF\xBB\xBF[M]\r\nK=\xD0\x96\r\n", kCp1251);
  ASSERT_EQ(ini.encoding, IniEncoding::Utf8WithBom);
  EXPECT_EQ(ini.document.ReadString(u"M", u"K", u""), u"Ж");
  ini.document.WriteString(u"M", u"L", u"Ё");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251), "\xEF\xBB\xBF[M]\r\nK=\xD0\x96\r\nL=\xD0\x81\r\n");
}

TEST(IniEncodingTest, EightBitFileUsesTheGivenCodePage) {
  // Without a mark, bytes go through the codec passed. The same rewritten line then encodes
  // differently under each codec.
  DecodedIni ini = DecodeIni("[M]\r\nK=\xC6\r\n", kCp1251);
  ASSERT_EQ(ini.encoding, IniEncoding::EightBit);
  EXPECT_EQ(ini.document.ReadString(u"M", u"K", u""), u"Ж");
  ini.document.WriteString(u"M", u"K", u"Ёж");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251), "[M]\r\nK=\xA8\xE6\r\n");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kUtf8), "[M]\r\nK=\xD0\x81\xD0\xB6\r\n");
}

TEST(IniEncodingTest, BytesOfUnchangedLinesSurviveEvenWhenTheyDoNotDecode) {
  // The explicit length of 11 keeps the embedded zero byte. These lines come back unchanged, and
  // the new section is appended after them.
  const std::string garbage("\xC3\x28\xFF\x00\x9B\r\n\xED\xA0\x80\n", 11);
  DecodedIni ini = DecodeIni(garbage, kUtf8);
  ini.document.WriteString(u"M", u"K", u"v");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kUtf8), garbage + "[M]\r\nK=v\r\n");
}

// Only lines the program wrote are checked against the encoding: a file
// whose own lines do not decode still holds a new value that fits.
TEST(IniEncodingTest, NewLinesAreCheckedAgainstTheEncoding) {
  struct Case {
    const char* what;
    std::string file;
    std::u16string value;
    bool holds;
  };
  const Case cases[] = {
      {"Cyrillic in Windows-1251", "[M]\r\n", u"C:\\Снимки\\", true},
      {"Greek in Windows-1251", "[M]\r\n", u"C:\\Ελένη\\", false},
      {"CJK in Windows-1251", "[M]\r\n", u"D:\\日本\\", false},
      {"undecodable old line, new value fits", "[M]\r\nOld=\x98\r\n", u"C:\\a\\", true},
      {"anything in UTF-16LE", "\xFF\xFE" + Utf16Le(u"[M]\r\n"), u"D:\\日本\\", true},
      {"CJK in marked UTF-8", "\xEF\xBB\xBF[M]\r\n", u"D:\\日本\\", true},
      {"lone surrogate in marked UTF-8", "\xEF\xBB\xBF[M]\r\n", std::u16string(u"D:\\") + char16_t(0xD800), false},
  };
  for (const Case& c : cases) {
    DecodedIni ini = DecodeIni(c.file, kCp1251);
    // Before any write, every file holds its lines, even one with an old line that does not
    // decode.
    EXPECT_TRUE(IniHoldsNewLines(ini.document, ini.encoding, kCp1251)) << c.what << ": nothing new yet";
    ini.document.WriteString(u"M", u"K", c.value);
    // After the write, the answer depends only on whether the new value fits. Cyrillic fits
    // Windows-1251 but Greek and CJK do not, UTF-16LE holds anything, and a lone surrogate 0xD800
    // cannot be written as UTF-8.
    EXPECT_EQ(IniHoldsNewLines(ini.document, ini.encoding, kCp1251), c.holds) << c.what;
  }
}

// A file changing its encoding keeps each line's text; every line then
// ends with CR LF.
TEST(IniEncodingTest, EveryLineNewKeepsTheTextOfEachLine) {
  // The input mixes CR LF, a bare LF and a last line without a break. WithEveryLineNew makes every
  // line re-encoded from its text, so the output has UTF-16LE with CR LF after each line.
  DecodedIni ini = DecodeIni("; \xE7\r\n[M]\nK=\xC6", kCp1251);
  ini.document.WriteString(u"M", u"L", u"日");
  EXPECT_EQ(EncodeIni(WithEveryLineNew(ini.document), IniEncoding::Utf16Le, kCp1251),
            "\xFF\xFE" + Utf16Le(u"; з\r\n[M]\r\nK=Ж\r\nL=日\r\n"));
}

}  // namespace
}  // namespace vorneka
