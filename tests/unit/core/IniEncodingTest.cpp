// Which encoding a file is read in and written back in, byte for byte.
#include "core/IniEncoding.h"

#include <gtest/gtest.h>

#include "core/TextCodec.h"

namespace vorneka {
namespace {

const Cp1251Codec kCp1251;
const Utf8Codec kUtf8;

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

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
  const std::string bytes = "\xFF\xFE" + Utf16Le(u"[M]\r\nK=1") + "Z";
  DecodedIni ini = DecodeIni(bytes, kCp1251);
  EXPECT_EQ(ini.document.ReadString(u"M", u"K", u""), u"1");
  ini.document.WriteString(u"M", u"L", u"2");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251), "\xFF\xFE" + Utf16Le(u"[M]\r\nK=1\r\nL=2\r\n"));
}

TEST(IniEncodingTest, Utf8MarkedFileStaysUtf8WhateverTheCodePage) {
  DecodedIni ini = DecodeIni("\xEF\xBB\xBF[M]\r\nK=\xD0\x96\r\n", kCp1251);
  ASSERT_EQ(ini.encoding, IniEncoding::Utf8WithBom);
  EXPECT_EQ(ini.document.ReadString(u"M", u"K", u""), u"Ж");
  ini.document.WriteString(u"M", u"L", u"Ё");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251), "\xEF\xBB\xBF[M]\r\nK=\xD0\x96\r\nL=\xD0\x81\r\n");
}

TEST(IniEncodingTest, EightBitFileUsesTheGivenCodePage) {
  DecodedIni ini = DecodeIni("[M]\r\nK=\xC6\r\n", kCp1251);
  ASSERT_EQ(ini.encoding, IniEncoding::EightBit);
  EXPECT_EQ(ini.document.ReadString(u"M", u"K", u""), u"Ж");
  ini.document.WriteString(u"M", u"K", u"Ёж");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kCp1251), "[M]\r\nK=\xA8\xE6\r\n");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kUtf8), "[M]\r\nK=\xD0\x81\xD0\xB6\r\n");
}

TEST(IniEncodingTest, BytesOfUnchangedLinesSurviveEvenWhenTheyDoNotDecode) {
  const std::string garbage("\xC3\x28\xFF\x00\x9B\r\n\xED\xA0\x80\n", 11);
  DecodedIni ini = DecodeIni(garbage, kUtf8);
  ini.document.WriteString(u"M", u"K", u"v");
  EXPECT_EQ(EncodeIni(ini.document, ini.encoding, kUtf8), garbage + "[M]\r\nK=v\r\n");
}

}  // namespace
}  // namespace vorneka
