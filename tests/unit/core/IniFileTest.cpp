// The INI file on disk: reading touches nothing, writing replaces the file
// in one step, and a failed write leaves the old file whole.
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/TextCodec.h"
#include "unit/core/TempFolder.h"

namespace vorneka {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::ReadBytes;
using test::WriteBytes;

const Utf8Codec kUtf8;

class IniFileTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_.Path() / "Settings.ini"; }
  std::u16string FileName() const { return File().u16string(); }
  void ExpectWriteFails(const IniFile& ini) const {
    try {
      ini.UpdateFile();
      ADD_FAILURE() << "UpdateFile succeeded";
    } catch (const Error& e) {
      EXPECT_EQ(e.Text(), u"Unable to write to " + FileName());
    }
  }

  test::TempFolder folder_;
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndCreatesNothing) {
  const IniFile ini(FileName(), kUtf8);
  EXPECT_EQ(ini.Document().ReadString(u"M", u"K", u"d"), u"d");
  EXPECT_TRUE(Listing(folder_.Path()).empty());
}

TEST_F(IniFileTest, ReadingLeavesTheFileAsItWas) {
  const std::string bytes = "[M]\r\nK=1\r\n";
  WriteBytes(File(), bytes);
  const auto before = fs::last_write_time(File());
  const IniFile ini(FileName(), kUtf8);
  EXPECT_EQ(ini.Document().ReadString(u"M", u"K", u""), u"1");
  EXPECT_EQ(ReadBytes(File()), bytes);
  EXPECT_EQ(fs::last_write_time(File()), before);
  EXPECT_EQ(Listing(folder_.Path()), std::vector<std::string>{"Settings.ini"});
}

TEST_F(IniFileTest, UpdateReplacesAnExistingFileAndLeavesNoTemporary) {
  WriteBytes(File(), "[M]\r\nK=1\r\n");
  IniFile ini(FileName(), kUtf8);
  ini.Document().WriteString(u"M", u"K", u"2");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(File()), "[M]\r\nK=2\r\n");
  EXPECT_EQ(Listing(folder_.Path()), std::vector<std::string>{"Settings.ini"});
}

TEST_F(IniFileTest, UpdateCreatesANewFileInTheGivenCodePage) {
  const Cp1251Codec cp1251;
  IniFile ini(FileName(), cp1251);
  ini.Document().WriteString(u"M", u"K", u"Ж");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(File()), "[M]\r\nK=\xC6\r\n");
}

TEST_F(IniFileTest, MissingFolderFailsAndCreatesNothing) {
  const fs::path file = folder_.Path() / "gone" / "Settings.ini";
  IniFile ini(file.u16string(), kUtf8);
  ini.Document().WriteString(u"M", u"K", u"1");
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "UpdateFile succeeded";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), u"Unable to write to " + file.u16string());
  }
  EXPECT_TRUE(Listing(folder_.Path()).empty());
}

// A directory where the temporary file must go makes the write fail after
// the old file was found writable: the old file must come through whole.
// The write's new file has a name nobody can foresee (or none), so nothing
// planted at a name a writer might use stops the save or is touched.
TEST_F(IniFileTest, SomethingAtAPredictableTemporaryNameNeitherBlocksTheWriteNorIsTouched) {
  WriteBytes(File(), "[M]\r\nK=1\r\nOther=x\r\n");
  fs::create_directory(folder_.Path() / "Settings.ini.tmp");
  IniFile ini(FileName(), kUtf8);
  ini.Document().WriteString(u"M", u"K", u"2");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(File()), "[M]\r\nK=2\r\nOther=x\r\n");
  EXPECT_TRUE(fs::is_directory(folder_.Path() / "Settings.ini.tmp"));
  EXPECT_EQ(Listing(folder_.Path()), (std::vector<std::string>{"Settings.ini", "Settings.ini.tmp"}));
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced) {
  const std::string bytes = "[M]\r\nK=1\r\n";
  WriteBytes(File(), bytes);
  fs::permissions(File(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (std::ofstream(File(), std::ios::app)) GTEST_SKIP() << "file permissions are not enforced for this user";
  IniFile ini(FileName(), kUtf8);
  ini.Document().WriteString(u"M", u"K", u"2");
  ExpectWriteFails(ini);
  EXPECT_EQ(ReadBytes(File()), bytes);
  EXPECT_EQ(Listing(folder_.Path()), std::vector<std::string>{"Settings.ini"});
}

// Something that is not a readable file under the name: reading gives the
// defaults, and the write refuses rather than replace what it could not see.
TEST_F(IniFileTest, UnreadableFileIsNeverReplaced) {
  fs::create_directory(File());
  WriteBytes(File() / "inside", "x");
  IniFile ini(FileName(), kUtf8);
  EXPECT_EQ(ini.Document().ReadString(u"M", u"K", u"d"), u"d");
  ini.Document().WriteString(u"M", u"K", u"2");
  ExpectWriteFails(ini);
  EXPECT_EQ(ReadBytes(File() / "inside"), "x");
}

}  // namespace
}  // namespace vorneka
