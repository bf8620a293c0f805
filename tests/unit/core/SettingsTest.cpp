// The settings file as the program reads it at start and writes it at exit:
// path, defaults, value forms, key orders, other content kept, bad input.
#include "core/Settings.h"

#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/IniFile.h"
#include "core/TextCodec.h"
#include "unit/core/TempFolder.h"

namespace vorneka {

// Compares the ten fields the tests set, one by one; it sits in namespace vorneka so EXPECT_EQ
// finds it by argument-dependent lookup, and a field left out here would never make a comparison
// fail.
bool operator==(const TSettings& a, const TSettings& b) {
  return a.HotKey1 == b.HotKey1 && a.HotKey2 == b.HotKey2 && a.SaveFile == b.SaveFile &&
         a.SaveClipBoard == b.SaveClipBoard && a.FormHint == b.FormHint && a.SavePath == b.SavePath &&
         a.AutoRun == b.AutoRun && a.SaveFormat == b.SaveFormat && a.ShowLine == b.ShowLine &&
         a.AllMonitors == b.AllMonitors;
}

namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::ReadBytes;
using test::WriteBytes;

// Shared codecs: Where() and Read() default to UTF-8, and the Cp1251 one stands for an 8-bit code
// page.
const Utf8Codec kUtf8;
const Cp1251Codec kCp1251;

// A separator is added only when the folder does not already end in one, so "C:\\" gives
// "C:\\Settings.ini" and not a doubled backslash.
TEST(SettingsPathTest, FolderGetsOneSeparatorThenTheFileName) {
  const struct {
    std::u16string_view folder;
    char16_t separator;
    std::u16string_view path;
  } cases[] = {{u"C:\\Program Files\\Vorneka", u'\\', u"C:\\Program Files\\Vorneka\\Settings.ini"},
               {u"C:\\Vorneka\\", u'\\', u"C:\\Vorneka\\Settings.ini"},
               {u"C:\\", u'\\', u"C:\\Settings.ini"},
               {u"/opt/vorneka", u'/', u"/opt/vorneka/Settings.ini"},
               {u"/opt/vorneka/", u'/', u"/opt/vorneka/Settings.ini"}};
  for (const auto& c : cases) {
    const SettingsLocation where{std::u16string(c.folder), c.separator, kUtf8};
    EXPECT_EQ(SettingsFilePath(where), c.path);
  }
}

// Each test gets a fresh temporary folder that is also the settings folder, so the default
// SavePath is that folder plus a separator.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsLocation Where(const TextCodec& codec = kUtf8) const {
    return {folder_.Text(), test::TempFolder::Separator(), codec};
  }
  // File() is for raw byte access, FileName() is the path as the program spells it in messages,
  // and FolderUtf8() is the default SavePath as written to disk.
  fs::path File() const { return folder_.Path() / "Settings.ini"; }
  std::u16string FileName() const { return folder_.Text() + test::TempFolder::Separator() + u"Settings.ini"; }
  std::string FolderUtf8() const { return ToUtf8(folder_.Text()) + char(test::TempFolder::Separator()); }

  TSettings Read(const TextCodec& codec = kUtf8) const {
    TSettings settings;
    ReadSettingsFromFile(settings, Where(codec));
    return settings;
  }
  // Reads the file, writes it back unchanged, as a run of the program
  // without the dialog's OK does.
  TSettings ReadAndWriteBack(const TextCodec& codec = kUtf8) const {
    const TSettings settings = Read(codec);
    WriteSettingsToFile(settings, Where(codec));
    return settings;
  }

  test::TempFolder folder_;
};

// Reading a missing file must create nothing; the write that follows shows the order keys take in
// a new file, with the field SaveClipBoard stored under the key SaveClipboard.
TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndAnExitWritesThemInWritingOrder) {
  const TSettings settings = Read();
  EXPECT_TRUE(Listing(folder_.Path()).empty()) << "reading created something";
  TSettings expected;
  expected.HotKey1 = 2;
  expected.HotKey2 = 80;
  expected.AutoRun = false;
  expected.ShowLine = true;
  expected.SaveFile = true;
  expected.SaveClipBoard = true;
  expected.FormHint = true;
  expected.SaveFormat = 1;
  expected.SavePath = folder_.Text() + test::TempFolder::Separator();
  expected.AllMonitors = false;
  EXPECT_EQ(settings, expected);

  WriteSettingsToFile(settings, Where());
  EXPECT_EQ(ReadBytes(File()),
            "[Main]\r\nAutoRun=0\r\nHotKey1=2\r\nHotKey2=80\r\nShowLine=1\r\n"
            "[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nFormHint=1\r\nSavePath=" +
                FolderUtf8() + "\r\nSaveFormat=1\r\nAllMonitors=0\r\n");
  // The written defaults read back equal, so a start, an exit and another start change nothing.
  EXPECT_EQ(Read(), expected);
}

// One value is written for both HotKey2 and ShowLine, so each case checks the integer reading and
// the boolean reading of the same text.
struct ValueCase {
  std::string_view value;
  std::int32_t hotKey2;
  bool showLine;
};

class SettingsValueTest : public SettingsFileTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTest, ReadAsIntegerAndBoolean) {
  const std::string value(GetParam().value);
  WriteBytes(File(), "[Main]\r\nHotKey2=" + value + "\r\nShowLine=" + value + "\r\n");
  const TSettings settings = Read();
  EXPECT_EQ(settings.HotKey2, GetParam().hotKey2);
  EXPECT_EQ(settings.ShowLine, GetParam().showLine);
}

// "0x41", "$41" and "x41" all read as hexadecimal 65, and a leading space is accepted; text that
// is not a number ("P", "", "yes") leaves HotKey2 at 80 and ShowLine at true; only "0" is false,
// so "-1" and "2" are true.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsValueTest,
                         ::testing::Values(ValueCase{"0x41", 65, true}, ValueCase{"$41", 65, true},
                                           ValueCase{"x41", 65, true}, ValueCase{" 65", 65, true},
                                           ValueCase{"P", 80, true}, ValueCase{"", 80, true},
                                           ValueCase{"yes", 80, true}, ValueCase{"2", 2, true},
                                           ValueCase{"0", 0, false}, ValueCase{"-1", -1, true}));

// AllMonitors came after the other keys: a file without it keeps the
// primary monitor only.
struct AllMonitorsCase {
  std::string_view file;
  bool allMonitors;
};

class AllMonitorsTest : public SettingsFileTest, public ::testing::WithParamInterface<AllMonitorsCase> {};

// The write-back must hold the value as 0 or 1, and a second read must agree with the first.
TEST_P(AllMonitorsTest, ReadFromScreenshotAndWrittenBack) {
  WriteBytes(File(), std::string(GetParam().file));
  const TSettings settings = ReadAndWriteBack();
  EXPECT_EQ(settings.AllMonitors, GetParam().allMonitors);
  const std::string line = std::string("\r\nAllMonitors=") + (GetParam().allMonitors ? "1" : "0") + "\r\n";
  EXPECT_NE(ReadBytes(File()).find(line), std::string::npos) << ReadBytes(File());
  EXPECT_EQ(Read().AllMonitors, GetParam().allMonitors);
}

// A missing key is false, 2 reads as true, and AllMonitors under [Main] is ignored because only
// [Screenshot] is searched.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllMonitorsTest,
    ::testing::Values(AllMonitorsCase{"[Main]\r\nShowLine=0\r\n[Screenshot]\r\nSaveFormat=2\r\n", false},
                      AllMonitorsCase{"[Screenshot]\r\nAllMonitors=1\r\n", true},
                      AllMonitorsCase{"[Screenshot]\r\nAllMonitors=0\r\n", false},
                      AllMonitorsCase{"[Screenshot]\r\nAllMonitors=2\r\n", true},
                      AllMonitorsCase{"[Main]\r\nAllMonitors=1\r\n", false}));

// Any nonzero boolean is stored as 1: ShowLine=2 reads as true and comes back as ShowLine=1.
TEST_F(SettingsFileTest, BooleanTwoIsWrittenBackAsOne) {
  WriteBytes(File(), "[Main]\r\nShowLine=2\r\n");
  ReadAndWriteBack();
  EXPECT_NE(ReadBytes(File()).find("\r\nShowLine=1\r\n"), std::string::npos);
}

// Section and key names match whatever their letter case, and lines already in the file keep their
// spelling; keys that were absent (AutoRun, ShowLine) are added with the program's spelling after
// the last key of their section.
TEST_F(SettingsFileTest, NamesInOtherLetterCaseAreFoundAndKeepTheirSpelling) {
  WriteBytes(File(), "[main]\r\nhotkey1=1\r\nHOTKEY2=83\r\n[SCREENSHOT]\r\nsaveclipboard=0\r\n");
  const TSettings settings = ReadAndWriteBack();
  EXPECT_EQ(settings.HotKey1, 1);
  EXPECT_EQ(settings.HotKey2, 83);
  EXPECT_FALSE(settings.SaveClipBoard);
  EXPECT_EQ(ReadBytes(File()),
            "[main]\r\nhotkey1=1\r\nHOTKEY2=83\r\nAutoRun=0\r\nShowLine=1\r\n"
            "[SCREENSHOT]\r\nsaveclipboard=0\r\nSaveFile=1\r\nFormHint=1\r\nSavePath=" +
                FolderUtf8() + "\r\nSaveFormat=1\r\nAllMonitors=0\r\n");
}

// Comments, unknown keys (Quality) and other sections stay where they were; missing keys are added
// after a section's last key and before its blank line, and only the changed SavePath differs in
// place.
TEST_F(SettingsFileTest, ExistingFileKeepsItsOrderAndOtherContent) {
  const std::string before =
      "; written by hand\r\n[Screenshot]\r\nSaveFormat=2\r\nSavePath=/pictures/\r\nQuality=high\r\n\r\n"
      "[Extra]\r\nA=1\r\n\r\n[Main]\r\nShowLine=0\r\nHotKey2=83\r\n";
  WriteBytes(File(), before);
  TSettings settings = Read();
  EXPECT_EQ(settings.SaveFormat, 2);
  EXPECT_EQ(settings.SavePath, u"/pictures/");
  settings.SavePath = u"/shots/";
  WriteSettingsToFile(settings, Where());
  EXPECT_EQ(ReadBytes(File()),
            "; written by hand\r\n[Screenshot]\r\nSaveFormat=2\r\nSavePath=/shots/\r\nQuality=high\r\n"
            "SaveFile=1\r\nSaveClipboard=1\r\nFormHint=1\r\nAllMonitors=0\r\n\r\n"
            "[Extra]\r\nA=1\r\n\r\n[Main]\r\nShowLine=0\r\nHotKey2=83\r\nAutoRun=0\r\nHotKey1=2\r\n");
}

// A SavePath key with an empty value gives an empty path; the default folder applies only when the
// key is absent.
TEST_F(SettingsFileTest, EmptySavePathStaysEmptyOnlyAMissingOneTakesTheFolder) {
  WriteBytes(File(), "[Screenshot]\r\nSavePath=\r\n");
  EXPECT_EQ(Read().SavePath, u"");
}

// Each case writes a SavePath and reads it back with the same codec, then checks the FF FE mark
// that begins a UTF-16LE file.
TEST_F(SettingsFileTest, SavePathSurvivesInEachEncoding) {
  const struct {
    const TextCodec* codec;
    std::string_view existing;  // "" for a new file
    std::u16string_view written;
    bool utf16After;  // the file is UTF-16LE after the write
  } cases[] = {
      {&kUtf8, "", u"/home/юзер/Снимки 日本/", false},
      {&kCp1251, "", u"C:\\Снимки\\", false},
      // what the 8-bit code page cannot hold makes the file UTF-16LE
      {&kCp1251, "", u"C:\\Снимки 日本\\", true},
      {&kCp1251, "; \xE7\xE0\xEC\xE5\xF2\xEA\xE0\r\n[Main]\nHotKey2=83", u"C:\\Users\\Ελένη\\", true},
      // a UTF-16LE file holds every character
      {&kCp1251, std::string_view("\xFF\xFE[\0M\0]\0\r\0\n\0", 12), u"C:\\Снимки 日本\\", true},
  };
  // The file is removed first so a case never sees the file the previous case wrote.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.written));
    fs::remove(File());
    if (!c.existing.empty()) WriteBytes(File(), c.existing);
    TSettings settings = Read(*c.codec);
    settings.SavePath = std::u16string(c.written);
    SettingsLocation where = Where(*c.codec);
    where.Utf16WhenNeeded = true;
    WriteSettingsToFile(settings, where);
    EXPECT_EQ(Read(*c.codec).SavePath, c.written);
    EXPECT_EQ(ReadBytes(File()).starts_with("\xFF\xFE"), c.utf16After);
  }
}

// The change of encoding keeps every line of the file (its text), and a
// platform that does not take UTF-16LE refuses the write instead, leaving
// the file as it was.
TEST_F(SettingsFileTest, AValueOutsideTheCodePageChangesTheEncodingOrIsRefused) {
  // The comment line and K's value use bytes above 0x7F, read through the 8-bit code page; the
  // [Main] header ends in a bare "\n".
  const std::string before = "; \xE7\xE0\xEC\xE5\xF2\xEA\xE0\r\n[Main]\nHotKey2=83\r\n[Other]\r\nK=\xC6\r\n";
  WriteBytes(File(), before);
  TSettings settings = Read(kCp1251);
  settings.SavePath = u"C:\\Users\\Ελένη\\";
  // Without Utf16WhenNeeded a value outside the code page is an error, and the file stays byte for
  // byte as it was.
  EXPECT_THROW(WriteSettingsToFile(settings, Where(kCp1251)), Error);
  EXPECT_TRUE(ReadBytes(File()) == before) << "the refused write changed the file";

  SettingsLocation where = Where(kCp1251);
  where.Utf16WhenNeeded = true;
  // With it, the whole file is rewritten as UTF-16LE with a byte order mark, the comment and
  // [Other] kept, and the bare "\n" after [Main] becoming "\r\n".
  WriteSettingsToFile(settings, where);
  std::u16string expected =
      u"\uFEFF; заметка\r\n[Main]\r\nHotKey2=83\r\nAutoRun=0\r\nHotKey1=2\r\nShowLine=1\r\n[Other]\r\nK=Ж\r\n"
      u"[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nFormHint=1\r\nSavePath=C:\\Users\\Ελένη\\\r\nSaveFormat=1\r\n"
      u"AllMonitors=0\r\n";
  std::string utf16;
  // Every character here fits in one UTF-16 unit, written low byte first; U+0416 gives 0x16 then
  // 0x04.
  for (const char16_t c : expected) utf16 += {char(c & 0xFF), char(c >> 8)};
  EXPECT_TRUE(ReadBytes(File()) == utf16) << "not the whole file in UTF-16LE";
  EXPECT_EQ(Read(kCp1251).SavePath, settings.SavePath);
}

// Values outside the range the program offers are held as read and written back unchanged, not
// replaced by defaults.
TEST_F(SettingsFileTest, ValuesOutsideTheExpectedSetAreHeldAndWrittenBackUnchanged) {
  WriteBytes(File(), "[Main]\r\nHotKey1=3\r\nHotKey2=1000\r\n[Screenshot]\r\nSaveFormat=7\r\n");
  const TSettings settings = ReadAndWriteBack();
  EXPECT_EQ(settings.HotKey1, 3);
  EXPECT_EQ(settings.HotKey2, 1000);
  EXPECT_EQ(settings.SaveFormat, 7);
  const std::string after = ReadBytes(File());
  for (const char* line : {"\r\nHotKey1=3\r\n", "\r\nHotKey2=1000\r\n", "\r\nSaveFormat=7\r\n"}) {
    EXPECT_NE(after.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(Read(), settings);
}

// A fixed-seed linear congruential sequence, wrapping modulo 2^32 through unsigned arithmetic and
// taking the top eight bits of each state, gives the same bytes on every run, so a failure
// repeats.
std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = char(state >> 24);
  }
  return bytes;
}

struct BadFileCase {
  std::string_view name;
  std::string bytes;
  // Lets gtest print a case by its name rather than dumping up to 64 KiB of bytes.
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsBadFileTest : public SettingsFileTest, public ::testing::WithParamInterface<BadFileCase> {};

// Whatever the file holds: reading gives values by the rules without a
// crash, the exit writes them back, and they read back the same.
TEST_P(SettingsBadFileTest, ReadsByTheRulesAndWritesBackTheSame) {
  WriteBytes(File(), GetParam().bytes);
  // The second codec reads the file as the first codec's write-back left it, so a write in one
  // encoding must also read back stably in the other.
  for (const TextCodec* codec : {static_cast<const TextCodec*>(&kUtf8), static_cast<const TextCodec*>(&kCp1251)}) {
    const TSettings settings = ReadAndWriteBack(*codec);
    EXPECT_EQ(Read(*codec), settings);
  }
}

// The mark case has 19 bytes, an odd count for UTF-16; in NulBytes the literal is split after "\0"
// so the 5 does not join it as an octal escape, and the explicit length of 21 keeps the NUL inside
// the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadFileTest,
    ::testing::Values(BadFileCase{"BinaryGarbage", Garbage(64 * 1024)},
                      BadFileCase{"Utf16MarkOddByteCount", std::string("\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0H", 19)},
                      BadFileCase{"LongLine", "[Main]\r\nHotKey2=65\r\nX=" + std::string(100000, 'x') + "\r\n"},
                      BadFileCase{"NoLineBreaks", "[Main] HotKey2=65 [Screenshot] SaveFormat=2"},
                      BadFileCase{"NulBytes", std::string("[Main]\r\nHotKey2=6\0" "5\r\n", 21)}),
    [](const auto& info) { return std::string(info.param.name); });

// Unreadable bytes survive as the start of the file, with the settings written after them; with
// this seed no line reads as HotKey2, which stays 80.
TEST_F(SettingsFileTest, BinaryGarbageIsKeptByteForByte) {
  const std::string garbage = Garbage(4096);
  WriteBytes(File(), garbage);
  const TSettings settings = ReadAndWriteBack();
  const std::string after = ReadBytes(File());
  EXPECT_EQ(after.substr(0, garbage.size()), garbage);
  EXPECT_EQ(settings.HotKey2, 80);
}

TEST_F(SettingsFileTest, LongLineAndNoLineBreaksReadByTheRules) {
  // The 100000-digit value cannot be held as an integer and gives the default, while the next line
  // is still read.
  WriteBytes(File(), "[Main]\r\nHotKey2=" + std::string(100000, '6') + "\r\nHotKey1=1\r\n");
  TSettings settings = Read();
  EXPECT_EQ(settings.HotKey2, 80);  // too large: the default
  EXPECT_EQ(settings.HotKey1, 1);
  // On one line the whole text is a single line, so no key belongs to a section and HotKey1 also
  // falls back to its default of 2.
  WriteBytes(File(), "[Main] HotKey2=65 HotKey1=1");
  settings = Read();
  EXPECT_EQ(settings.HotKey2, 80);  // no line is a key of a section
  EXPECT_EQ(settings.HotKey1, 2);
}

TEST_F(SettingsFileTest, FailedWriteReportsThePathAndKeepsTheOldFile) {
  const std::string before = "[Main]\r\nHotKey2=83\r\n";
  WriteBytes(File(), before);
  TSettings settings = Read();
  settings.HotKey2 = 65;
  // A line break cannot be stored in one value line, so the write fails before the old file is
  // touched.
  settings.SavePath = u"/tmp/a\nb/";  // a value the file cannot hold
  try {
    WriteSettingsToFile(settings, Where());
    ADD_FAILURE() << "the write succeeded";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), u"Unable to write to " + folder_.Text() + test::TempFolder::Separator() + u"Settings.ini");
  }
  EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(SettingsFileTest, ReadOnlyFolderReportsThePath) {
  // Write permission is removed from the folder; root ignores it, which the probe below detects
  // before skipping.
  fs::permissions(folder_.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (std::ofstream(folder_.Path() / "probe")) GTEST_SKIP() << "folder permissions are not enforced for this user";
  EXPECT_THROW(WriteSettingsToFile(Read(), Where()), Error);
  // The failed write leaves no temporary file behind.
  EXPECT_TRUE(Listing(folder_.Path()).empty());
}

TEST_F(SettingsFileTest, SavePathWithALineBreakIsRefusedWithoutTouchingTheFile) {
  const std::string before = "[Main]\r\nHotKey2=83\r\n";
  WriteBytes(File(), before);
  TSettings settings = Read();
  settings.SavePath = u"/tmp/a\nb/";
  EXPECT_THROW(WriteSettingsToFile(settings, Where()), Error);
  EXPECT_EQ(ReadBytes(File()), before);
}

// A hand-made file over 1 MiB is not read (hundreds of megabytes held the
// start for seconds): the defaults, one message naming the file, and no
// write replaces it. A file of exactly 1 MiB is read as ever.
TEST_F(SettingsFileTest, AFileOverOneMebibyteIsRefusedAndNeverReplaced) {
  // The sizes are the limit, one byte over, and four times it; head counts toward size, so the
  // file is exactly that many bytes, and its ';' makes the padding a comment line.
  const std::string head = "[Main]\r\nHotKey2=83\r\n;";
  for (const std::uintmax_t size : {IniFile::kMaxFileSize, IniFile::kMaxFileSize + 1, 4 * IniFile::kMaxFileSize}) {
    SCOPED_TRACE(size);
    const std::string bytes = head + std::string(size - head.size(), 'x');
    WriteBytes(File(), bytes);
    TSettings settings;
    // Too large a file is reported through the returned message rather than a throw, so the start
    // continues with defaults.
    const std::u16string message = ReadSettingsFromFile(settings, Where());
    if (size <= IniFile::kMaxFileSize) {
      EXPECT_EQ(message, u"");
      EXPECT_EQ(settings.HotKey2, 83);
      continue;
    }
    EXPECT_EQ(message, SettingsFileTooLargeText(FileName()));
    EXPECT_NE(message.find(FileName()), std::u16string::npos);
    EXPECT_EQ(settings.HotKey2, 80);
    EXPECT_EQ(settings.SavePath, folder_.Text() + test::TempFolder::Separator());
    // After a refused read the write is refused too, so the defaults never replace the user's
    // oversized file, and no temporary file is left.
    EXPECT_THROW(WriteSettingsToFile(settings, Where()), Error);
    EXPECT_TRUE(ReadBytes(File()) == bytes) << "the file was changed";
    EXPECT_EQ(Listing(folder_.Path()), std::vector<std::string>{"Settings.ini"});
  }
}

// A SavePath far longer than the Windows function's 2,047 characters is
// read whole and written back unchanged, byte for byte.
TEST_F(SettingsFileTest, ALongSavePathIsReadWholeAndWrittenBackUnchanged) {
  // Segments are added until the UTF-8 path reaches 5000 bytes, each Cyrillic letter taking two.
  std::string path = ToUtf8(folder_.Text());
  while (path.size() < 5000) path += "/Папка снимков";
  path += "/";
  // The file is exactly in the program's writing order, so a write-back that held the path whole
  // must reproduce it byte for byte.
  const std::string bytes =
      "[Main]\r\nAutoRun=0\r\nHotKey1=2\r\nHotKey2=80\r\nShowLine=1\r\n"
      "[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nFormHint=1\r\nSavePath=" +
      path + "\r\nSaveFormat=1\r\nAllMonitors=0\r\n";
  WriteBytes(File(), bytes);
  const TSettings settings = ReadAndWriteBack();
  EXPECT_EQ(settings.SavePath, FromUtf8(path));
  EXPECT_TRUE(ReadBytes(File()) == bytes) << "the file was changed";
}

}  // namespace
}  // namespace vorneka
