// The profile rules: which value a read finds, and what a write does to the
// lines. Files are given as bytes (UTF-8 here) through DecodeIni/EncodeIni,
// so each case reads as the file a user would see.
#include "core/IniDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/IniEncoding.h"
#include "core/TextCodec.h"

namespace vorneka {
namespace {

// The same UTF-8 codec decodes each case's bytes and encodes the result, so the string literals
// below read as UTF-8 files.
const Utf8Codec kUtf8;

// Only the document is kept. The detected encoding is dropped, which is safe here because no case
// starts with a byte order mark.
IniDocument Parse(std::string_view bytes) { return DecodeIni(bytes, kUtf8).document; }
// Always encodes as EightBit through UTF-8, so an unmarked UTF-8 file parsed by Parse comes back
// as the same bytes if nothing changed.
std::string Bytes(const IniDocument& document) { return EncodeIni(document, IniEncoding::EightBit, kUtf8); }

struct ReadCase {
  std::string_view name;
  std::string_view file;
  std::u16string_view section;
  std::u16string_view key;
  std::u16string_view expected;
  // Makes failure messages show the case name instead of a byte dump of the struct.
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, Finds) {
  // "<default>" comes back only when no value is found, which keeps it apart from a found empty
  // value.
  EXPECT_EQ(Parse(GetParam().file).ReadString(GetParam().section, GetParam().key, u"<default>"),
            GetParam().expected);
}

// Section and key names match regardless of letter case, Cyrillic included. Blanks around names
// and values are trimmed. One matching pair of quotes is stripped, but a lone or unmatched quote
// stays in the value. Only the first key and the first section of a name are searched. Lines
// before any section, comment lines and keys without '=' are never found. CR, LF and CR LF each
// end a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"Plain", "[Main]\r\nHotKey2=65\r\n", u"Main", u"HotKey2", u"65"},
        ReadCase{"OtherLetterCase", "[main]\r\nhotkey2=65\r\n", u"Main", u"HotKey2", u"65"},
        ReadCase{"CyrillicLetterCase", "[\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E]\r\nK=1\r\n", u"МЕНЮ", u"k", u"1"},
        ReadCase{"MissingSection", "[Other]\r\nHotKey2=65\r\n", u"Main", u"HotKey2", u"<default>"},
        ReadCase{"MissingKey", "[Main]\r\nHotKey1=2\r\n[Other]\r\nHotKey2=65\r\n", u"Main", u"HotKey2", u"<default>"},
        ReadCase{"EmptyValue", "[Main]\r\nK=\r\n", u"Main", u"K", u""},
        ReadCase{"BlanksAroundNameAndValue", "[Main]\r\n \tK  =  a b \t\r\n", u"Main", u"K", u"a b"},
        ReadCase{"HeaderWithBlanksAndTail", "[ Main ] tail\r\nK=1\r\n", u"Main", u"K", u"1"},
        ReadCase{"DoubleQuotes", "[M]\r\nK=\"a b\"\r\n", u"M", u"K", u"a b"},
        ReadCase{"SingleQuotes", "[M]\r\nK='x'\r\n", u"M", u"K", u"x"},
        ReadCase{"EmptyQuotes", "[M]\r\nK=\"\"\r\n", u"M", u"K", u""},
        ReadCase{"LoneQuote", "[M]\r\nK=\"\r\n", u"M", u"K", u"\""},
        ReadCase{"UnmatchedQuote", "[M]\r\nK=\"abc\r\n", u"M", u"K", u"\"abc"},
        ReadCase{"KeyWithoutEquals", "[M]\r\nK\r\n", u"M", u"K", u"<default>"},
        ReadCase{"FirstKeyWins", "[M]\r\nK=1\r\nK=2\r\n", u"M", u"K", u"1"},
        // the first section of the name is the only one searched
        ReadCase{"FirstSectionWins", "[M]\r\nA=1\r\n[M]\r\nK=3\r\n", u"M", u"K", u"<default>"},
        ReadCase{"LinesBeforeAnySection", "K=1\r\n[M]\r\n", u"M", u"K", u"<default>"},
        ReadCase{"CommentIsNotTheKey", "[M]\r\n;K=1\r\n", u"M", u"K", u"<default>"},
        ReadCase{"LfAndLoneCrLines", "[M]\rA=1\nK=2", u"M", u"K", u"2"},
        ReadCase{"EqualsInValue", "[M]\r\nK=a=b\r\n", u"M", u"K", u"a=b"}),
    [](const auto& info) { return std::string(info.param.name); });

// A long path read cut would send the pictures to its parent folder and be
// written back cut; values are read whole, and an unchanged one goes back
// byte for byte.
TEST(IniReadTest, ValuesAreReadWholeHoweverLong) {
  for (const std::size_t length : {std::size_t(2047), std::size_t(2048), std::size_t(40000)}) {
    // The value is exactly `length` characters: 8 for "/home/u/", plus length - 9 'v's, plus the
    // closing "/". For 2048 that is 8 + 2039 + 1.
    const std::string value = "/home/u/" + std::string(length - 9, 'v') + "/";
    const IniDocument document = Parse("[M]\r\nK=" + value + "\r\n");
    EXPECT_EQ(document.ReadString(u"M", u"K", u""), FromUtf8(value)) << length;
  }
}

TEST(IniReadTest, IntegersAndBooleans) {
  // A is hexadecimal 0x41, so 65. B ("P"), the empty C and the missing key give the default 80.
  // D=2 reads as true and F=0 as false. For E ("yes"), both calls return whatever default they
  // pass, so only integers decide a bool.
  const IniDocument document = Parse("[M]\r\nA=0x41\r\nB=P\r\nC=\r\nD=2\r\nE=yes\r\nF=0\r\n");
  EXPECT_EQ(document.ReadInteger(u"M", u"A", 80), 65);
  EXPECT_EQ(document.ReadInteger(u"M", u"B", 80), 80);
  EXPECT_EQ(document.ReadInteger(u"M", u"C", 80), 80);
  EXPECT_EQ(document.ReadInteger(u"M", u"Missing", 80), 80);
  EXPECT_TRUE(document.ReadBool(u"M", u"D", false));
  EXPECT_TRUE(document.ReadBool(u"M", u"E", true));
  EXPECT_FALSE(document.ReadBool(u"M", u"E", false));
  EXPECT_FALSE(document.ReadBool(u"M", u"F", true));
}

struct WriteCase {
  std::string_view name;
  std::string_view before;
  std::u16string_view section;
  std::u16string_view key;
  std::u16string_view value;
  std::string_view after;
  // Failure messages show only the case name.
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyWhatItMust) {
  IniDocument document = Parse(GetParam().before);
  document.WriteString(GetParam().section, GetParam().key, GetParam().value);
  // The whole file is compared, so any change to a line the write should not touch fails the case.
  EXPECT_EQ(Bytes(document), GetParam().after);
}

// A replaced line keeps the file's spelling of the key but loses the blanks around it. A new key
// goes after the last key of its section, before any blank lines. A missing section is appended at
// the end. Each written line ends in CR LF, and a last line without a break gets one. Other lines
// keep their own breaks and bytes. Leading blanks of a value are dropped and trailing ones kept.
// Only the first section of a name changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"ReplacesOnItsLineKeepingTheFilesSpelling", "; note\r\n[main]\r\n hotkey2 = 80\r\nX=1\r\n", u"Main",
                  u"HotKey2", u"65", "; note\r\n[main]\r\nhotkey2=65\r\nX=1\r\n"},
        WriteCase{"MissingKeyEndsItsSection", "[Main]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n", u"Main", u"C", u"3",
                  "[Main]\r\nA=1\r\nC=3\r\n\r\n[Other]\r\nB=2\r\n"},
        WriteCase{"KeyIntoEmptySection", "[M]\r\n\r\n[N]\r\n", u"M", u"K", u"v", "[M]\r\nK=v\r\n\r\n[N]\r\n"},
        WriteCase{"MissingSectionEndsTheFile", "[Main]\r\nA=1\r\n", u"S", u"K", u"v", "[Main]\r\nA=1\r\n[S]\r\nK=v\r\n"},
        WriteCase{"EmptyFile", "", u"S", u"K", u"v", "[S]\r\nK=v\r\n"},
        WriteCase{"LastLineWithoutBreak", "[Main]\r\nA=1", u"Main", u"B", u"2", "[Main]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"SectionAfterLastLineWithoutBreak", "[Main]\r\nA=1", u"S", u"K", u"v",
                  "[Main]\r\nA=1\r\n[S]\r\nK=v\r\n"},
        WriteCase{"OtherLineBreaksKept", "[Main]\nA=1\nB=2\n", u"Main", u"A", u"5", "[Main]\nA=5\r\nB=2\n"},
        WriteCase{"BlanksBeforeTheValueDropped", "", u"M", u"K", u" 65 ", "[M]\r\nK=65 \r\n"},
        WriteCase{"EmptyValue", "[M]\r\nK=1\r\n", u"M", u"K", u"", "[M]\r\nK=\r\n"},
        WriteCase{"KeyWithoutEqualsGetsItsValue", "[M]\r\nK\r\n", u"M", u"K", u"v", "[M]\r\nK=v\r\n"},
        WriteCase{"FirstSectionOfTheName", "[M]\r\nA=1\r\n[M]\r\nK=3\r\n", u"M", u"K", u"v",
                  "[M]\r\nA=1\r\nK=v\r\n[M]\r\nK=3\r\n"},
        WriteCase{"UntouchedLinesKeepTheirBytes", "junk\xC3\r\n[M]\r\nK=1\r\n", u"M", u"K", u"2",
                  "junk\xC3\r\n[M]\r\nK=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of these would need a line break in a line, an '=' in a key, a leading '[' on a key, a ']'
// in a section name, an empty section or a blank-only key. Each must throw invalid_argument before
// changing anything.
TEST(IniWriteTest, RefusesWhatALineCannotHoldAndChangesNothing) {
  const std::string_view before = "[M]\r\nK=1\r\n";
  const struct {
    std::u16string_view section, key, value;
  } cases[] = {{u"M", u"K", u"a\r\n[M]"}, {u"M", u"K", u"a\nb"}, {u"M", u"K", u"a\rb"}, {u"M", u"K=", u"v"},
               {u"M", u"[K", u"v"},       {u"M]", u"K", u"v"},    {u"M\nN", u"K", u"v"},  {u"", u"K", u"v"},
               {u"M", u" ", u"v"}};
  for (const auto& c : cases) {
    // A fresh document per case, so a change left by a throwing write shows in its own comparison.
    IniDocument document = Parse(before);
    EXPECT_THROW(document.WriteString(c.section, c.key, c.value), std::invalid_argument);
    EXPECT_EQ(Bytes(document), before);
  }
}

}  // namespace
}  // namespace vorneka
