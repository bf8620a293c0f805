// Our INI codec against the Windows profile functions (GetPrivateProfileStringW,
// WritePrivateProfileStringW) as Wine implements them: for each file of the
// corpus both read the same values and, after the same writes, leave the
// same bytes on disk. Runs under Wine with Windows-1251 as the 8-bit code
// page.
//
// Where Wine's functions differ from the rules our program follows, the
// rules win and the cases below say so:
//  - Wine rewrites the whole file from what it parsed: it drops blank lines,
//    blanks around names and "=", text after a section's "]", and turns
//    every line break into CR LF. We keep every line we do not change byte
//    for byte. Those files are compared after the same normalising.
//  - Wine matches names without regard to the case of Latin letters only;
//    we fold Cyrillic ones too, since the rule names no alphabet. The
//    program's own names are Latin. Not compared.
//  - A UTF-16LE file with an odd byte count: Wine reads a character made of
//    the odd byte and whatever lies after the buffer; we drop the odd byte.
//    Not compared.
//  - A value longer than the caller's buffer: Windows gives its first 2047
//    characters (the program's buffer held 2048); we read it whole, since a
//    cut path sends the pictures to another folder. Compared on that prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "unit/core/TempFolder.h"

namespace vorneka {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

const Cp1251Codec kCp1251;

std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// What a value read through the Windows function gives, with the buffer
// size the program's INI class uses.
std::u16string WindowsRead(const fs::path& file, std::u16string_view section, std::u16string_view key) {
  std::vector<wchar_t> buffer(2048);
  const DWORD length = GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"<default>",
                                                buffer.data(), DWORD(buffer.size()), file.wstring().c_str());
  return std::u16string(buffer.begin(), buffer.begin() + length);
}

// Our read against the Windows one: the same, or Windows' cut of ours.
void ExpectSameRead(const std::u16string& ours, const std::u16string& theirs, const std::string& where) {
  constexpr std::size_t kWindowsCut = 2047;
  if (ours.size() > kWindowsCut) {
    EXPECT_EQ(ours.substr(0, kWindowsCut), theirs) << where;
  } else {
    EXPECT_EQ(ours, theirs) << where;
  }
}

void WindowsWrite(const fs::path& file, std::u16string_view section, std::u16string_view key,
                  std::u16string_view value) {
  ASSERT_TRUE(WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                                         file.wstring().c_str()));
}

void WindowsFlush(const fs::path& file) { WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.wstring().c_str()); }

std::string Utf16Le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

struct Key {
  std::u16string_view section;
  std::u16string_view key;
};

struct Write {
  std::u16string_view section;
  std::u16string_view key;
  std::u16string value;
};

struct Case {
  std::string_view name;
  std::optional<std::string> file;  // nothing: no file yet
  std::vector<Key> reads;
  std::vector<Write> writes;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

const std::vector<Write> kNineSettings = {
    {u"Main", u"AutoRun", u"0"},        {u"Main", u"HotKey1", u"2"},
    {u"Main", u"HotKey2", u"80"},       {u"Main", u"ShowLine", u"1"},
    {u"Screenshot", u"SaveFile", u"1"}, {u"Screenshot", u"SaveClipboard", u"1"},
    {u"Screenshot", u"FormHint", u"1"}, {u"Screenshot", u"SavePath", u"C:\\Снимки экрана\\"},
    {u"Screenshot", u"SaveFormat", u"1"}};

std::vector<Key> ReadsOf(const std::vector<Write>& writes) {
  std::vector<Key> keys;
  for (const Write& w : writes) keys.push_back({w.section, w.key});
  return keys;
}

class ProfileDifferentialTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), 1251u) << "run with LC_ALL=ru_RU.UTF-8"; }

  // Reads and writes the case on two copies of its file, one through the
  // Windows functions and one through ours; returns both files' bytes.
  std::pair<std::string, std::string> Run(const Case& c) {
    const fs::path theirs = folder_.Path() / "windows.ini";
    const fs::path ours = folder_.Path() / "ours.ini";
    if (c.file) {
      WriteBytes(theirs, *c.file);
      WriteBytes(ours, *c.file);
    }
    IniFile ini(ours.u16string(), kCp1251);
    for (const Key& k : c.reads) {
      ExpectSameRead(ini.Document().ReadString(k.section, k.key, u"<default>"), WindowsRead(theirs, k.section, k.key),
                     "before writing, " + ToUtf8(k.section) + "/" + ToUtf8(k.key));
    }
    for (const Write& w : c.writes) {
      WindowsWrite(theirs, w.section, w.key, w.value);
      ini.Document().WriteString(w.section, w.key, w.value);
    }
    WindowsFlush(theirs);
    ini.UpdateFile();

    const IniFile reread(ours.u16string(), kCp1251);
    std::vector<Key> after = c.reads;
    for (const Key& k : ReadsOf(c.writes)) after.push_back(k);
    for (const Key& k : after) {
      ExpectSameRead(reread.Document().ReadString(k.section, k.key, u"<default>"), WindowsRead(theirs, k.section, k.key),
                     "after writing, " + ToUtf8(k.section) + "/" + ToUtf8(k.key));
    }
    return {ReadBytes(theirs), ReadBytes(ours)};
  }

  test::TempFolder folder_;
};

TEST_P(ProfileDifferentialTest, SameValuesAndSameBytes) {
  const auto [theirs, ours] = Run(GetParam());
  EXPECT_EQ(ours, theirs);
}

const std::u16string kLong(3000, u'я');

INSTANTIATE_TEST_SUITE_P(
    Corpus, ProfileDifferentialTest,
    ::testing::Values(
        Case{"NewFile", std::nullopt, ReadsOf(kNineSettings), kNineSettings},
        Case{"KeysInOtherLetterCase",
             "[main]\r\nhotkey1=1\r\nHOTKEY2=83\r\n[SCREENSHOT]\r\nsaveclipboard=0\r\n",
             {{u"Main", u"HotKey1"}, {u"MAIN", u"hotkey2"}, {u"Screenshot", u"SaveClipboard"}},
             kNineSettings},
        Case{"OtherSectionsAndKeysKept",
             "[Screenshot]\r\nQuality=high\r\nSavePath=C:\\Shots\\\r\n[Extra]\r\nA=1\r\n;note\r\n[Main]\r\nHotKey2=83\r\n",
             {{u"Screenshot", u"Quality"}, {u"Extra", u"A"}, {u"Main", u"HotKey2"}},
             kNineSettings},
        Case{"MissingSectionAppended", "[Main]\r\nHotKey1=2\r\n", {{u"Screenshot", u"SaveFile"}}, kNineSettings},
        Case{"NoBreakAfterTheLastLine", "[Main]\r\nHotKey1=2", {{u"Main", u"HotKey1"}}, kNineSettings},
        Case{"Utf16LeFile", Utf16Le(u"[Main]\r\nHotKey2=83\r\n[Screenshot]\r\nSavePath=D:\\日本\\Папка\\\r\n"),
             {{u"Main", u"HotKey2"}, {u"Screenshot", u"SavePath"}},
             {{u"Screenshot", u"SavePath", u"E:\\日本\\"}, {u"Main", u"AutoRun", u"1"}, {u"New", u"K", u"Ё"}}},
        Case{"Utf8MarkedFile", "\xEF\xBB\xBF[Screenshot]\r\nSavePath=C:\\\xD0\x96\\\r\n",
             {{u"Screenshot", u"SavePath"}},
             {{u"Screenshot", u"SavePath", u"C:\\Ё\\"}, {u"Main", u"HotKey1", u"1"}}},
        Case{"EmptyValue", "[Screenshot]\r\nSavePath=\r\nFormHint=\r\n",
             {{u"Screenshot", u"SavePath"}, {u"Screenshot", u"FormHint"}},
             {{u"Screenshot", u"SavePath", u""}, {u"Main", u"ShowLine", u""}}},
        Case{"LongValue", "[Screenshot]\r\nSavePath=" + kCp1251.Encode(kLong) + "\r\n",
             {{u"Screenshot", u"SavePath"}},
             {{u"Screenshot", u"Other", kLong}}},
        Case{"ValueForms",
             "[Main]\r\nA= 65\r\nB=0x41\r\nC=$41\r\nD=x41\r\nE=P\r\nF=yes\r\nG=2\r\nH=65 \r\n",
             {{u"Main", u"A"}, {u"Main", u"B"}, {u"Main", u"C"}, {u"Main", u"D"}, {u"Main", u"E"}, {u"Main", u"F"},
              {u"Main", u"G"}, {u"Main", u"H"}},
             {{u"Main", u"A", u" 65"}, {u"Main", u"B", u"0x41"}, {u"Main", u"C", u"$41"}, {u"Main", u"D", u"x41"},
              {u"Main", u"E", u"P"}, {u"Main", u"F", u"yes"}, {u"Main", u"G", u"2"}, {u"Main", u"H", u"65 "}}},
        Case{"Quotes", "[M]\r\nA=\"a b\"\r\nB='x'\r\nC=\"\r\nD=\"abc\r\nE=\"\"\r\n",
             {{u"M", u"A"}, {u"M", u"B"}, {u"M", u"C"}, {u"M", u"D"}, {u"M", u"E"}},
             {{u"M", u"F", u"\"q\""}}},
        Case{"KeyWithoutEquals", "[M]\r\nK\r\nL=1\r\n", {{u"M", u"K"}}, {{u"M", u"K", u"v"}}},
        Case{"DuplicateSectionsAndKeys", "[M]\r\nK=1\r\nK=2\r\n[M]\r\nL=3\r\n",
             {{u"M", u"K"}, {u"M", u"L"}},
             {{u"M", u"K", u"4"}, {u"M", u"L", u"5"}}},
        Case{"LinesBeforeTheFirstSection", "K=1\r\n[M]\r\nA=2\r\n", {{u"M", u"K"}, {u"M", u"A"}},
             {{u"M", u"K", u"3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Wine's layout of a file: no blank lines, no blanks around names and "=",
// nothing after a section's "]", CR LF after every line.
std::string WineLayout(std::string_view bytes) {
  std::string out;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(begin, end - begin);
    begin = bytes.find_first_not_of("\r\n", end);
    if (begin == std::string_view::npos) begin = bytes.size();

    const auto trim = [](std::string_view s) {
      const auto first = s.find_first_not_of(" \t");
      if (first == std::string_view::npos) return std::string_view();
      return s.substr(first, s.find_last_not_of(" \t") - first + 1);
    };
    line = trim(line);
    if (line.empty()) continue;
    if (line.front() == '[' && line.rfind(']') != 0 && line.rfind(']') != std::string_view::npos) {
      out += "[" + std::string(trim(line.substr(1, line.rfind(']') - 1))) + "]\r\n";
    } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
      out += std::string(trim(line.substr(0, equals))) + "=" + std::string(trim(line.substr(equals + 1))) + "\r\n";
    } else {
      out += std::string(line) + "\r\n";
    }
  }
  return out;
}

class ProfileLayoutDifferenceTest : public ProfileDifferentialTest {};

TEST_P(ProfileLayoutDifferenceTest, SameValuesAndTheSameFileSaveForLayout) {
  const auto [theirs, ours] = Run(GetParam());
  EXPECT_NE(ours, theirs) << "Wine now keeps the layout too; move this case to the corpus";
  EXPECT_EQ(WineLayout(ours), theirs);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, ProfileLayoutDifferenceTest,
    ::testing::Values(
        Case{"BlankLinesAndBlanks",
             "; by hand\r\n\r\n[ Main ]\r\n  HotKey2 = 83 \r\n\r\n[Other] tail\r\nx = 1\r\n\r\n",
             {{u"Main", u"HotKey2"}, {u"Other", u"x"}},
             kNineSettings},
        Case{"LfAndLoneCrLines", "[Main]\nHotKey1=1\rHotKey2=83\n[Screenshot]\nSaveFormat=2",
             {{u"Main", u"HotKey1"}, {u"Main", u"HotKey2"}, {u"Screenshot", u"SaveFormat"}},
             kNineSettings}),
    [](const auto& info) { return std::string(info.param.name); });

// A value outside the code page: where the Windows function would store
// "?" in the 8-bit file, ours becomes UTF-16LE with the mark, and the
// Windows function then reads every value of it, old and new, as written.
// A file whose values all fit stays 8-bit and byte for byte the same as
// the Windows function leaves it (the corpus above).
class ProfileEncodingChangeTest : public ProfileDifferentialTest {};

TEST_F(ProfileEncodingChangeTest, AValueOutsideTheCodePageMakesAFileWindowsReadsWhole) {
  const fs::path file = folder_.Path() / "ours.ini";
  WriteBytes(file, "; \xE7\xE0\xEC\xE5\xF2\xEA\xE0\r\n[Main]\r\nHotKey2=83\r\n[Other]\r\nK=\xC6\r\n");
  IniFile ini(file.u16string(), kCp1251, true);
  std::vector<Write> writes = kNineSettings;
  writes[7].value = u"C:\\Users\\Ελένη\\日本\\";
  for (const Write& w : writes) ini.Document().WriteString(w.section, w.key, w.value);
  ini.UpdateFile();
  EXPECT_TRUE(ReadBytes(file).starts_with("\xFF\xFE")) << "not UTF-16LE";
  for (const Write& w : writes) EXPECT_EQ(WindowsRead(file, w.section, w.key), w.value) << ToUtf8(w.key);
  EXPECT_EQ(WindowsRead(file, u"Other", u"K"), u"Ж");
}

// Our Windows-1251 table against the system's, byte by byte both ways.
TEST(Cp1251TableTest, MatchesTheSystemCodePage) {
  ASSERT_EQ(GetACP(), 1251u) << "run with LC_ALL=ru_RU.UTF-8";
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    wchar_t system = 0;
    ASSERT_EQ(MultiByteToWideChar(1251, 0, &byte, 1, &system, 1), 1);
    const std::u16string ours = kCp1251.Decode(std::string_view(&byte, 1));
    EXPECT_EQ(ours, std::u16string(1, char16_t(system))) << "byte " << b;
    char back = 0;
    WideCharToMultiByte(1251, 0, &system, 1, &back, 1, nullptr, nullptr);
    EXPECT_EQ(kCp1251.Encode(ours), std::string(1, back)) << "byte " << b;
  }
}

}  // namespace
}  // namespace vorneka
