// Where a portable and an installed copy keep their settings and pictures,
// and the settings file read and written at the chosen place.
#include "core/SettingsPlace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/TextCodec.h"
#include "unit/core/TempFolder.h"

namespace vorneka {
namespace {

namespace fs = std::filesystem;

// The table shows the rule through its outcomes: settings and pictures stay beside the copy only
// in the two writable-folder cases without the fourth flag and in the writable-file case, whose
// pictures still go to the user's folder; every other case uses the user's folders, and only a
// read-only file in a read-only folder names the executable's folder as the prepared one to start
// from.
TEST(ChooseSettingsPlace, BesideAWritableCopyElseInTheUsersFolders) {
  struct Case {
    const char* what;
    ExeFolderFacts facts;
    const char16_t* folder;
    const char16_t* prepared;
    const char16_t* pictures;
  };
  const Case cases[] = {
      {"portable copy", {true, false, false}, u"/opt/v/", u"", u"/opt/v/"},
      {"portable copy with its file", {true, true, true}, u"/opt/v/", u"", u"/opt/v/"},
      {"installed copy", {false, false, false}, u"/home/a/.config/vorneka/", u"", u"/home/a/Pictures/"},
      {"per-user install: writable, with its uninstaller", {true, false, false, true}, u"/home/a/.config/vorneka/",
       u"", u"/home/a/Pictures/"},
      {"writable file in a read-only folder", {false, true, true}, u"/opt/v/", u"", u"/home/a/Pictures/"},
      {"read-only file in a read-only folder", {false, true, false}, u"/home/a/.config/vorneka/", u"/opt/v/",
       u"/home/a/Pictures/"},
  };
  for (const Case& c : cases) {
    // The folders go in without a closing separator and come out with exactly one: "/opt/v"
    // becomes "/opt/v/", while "/home/a/Pictures/", which already ends in one, is not doubled.
    const SettingsPlace place =
        ChooseSettingsPlace(c.facts, u"/opt/v", u"/home/a/.config/vorneka", u"/home/a/Pictures/", u'/');
    EXPECT_EQ(place.folder, c.folder) << c.what;
    EXPECT_EQ(place.preparedFolder, c.prepared) << c.what;
    EXPECT_EQ(place.defaultSavePath, c.pictures) << c.what;
  }
  // The same choice with a backslash separator, where the pictures folder also arrives without a
  // closing separator and gets one.
  const SettingsPlace windows = ChooseSettingsPlace({false, false, false}, u"C:\\Program Files\\Vorneka",
                                                    u"C:\\Users\\a\\AppData\\Roaming\\Vorneka",
                                                    u"C:\\Users\\a\\Pictures", u'\\');
  EXPECT_EQ(windows.folder, u"C:\\Users\\a\\AppData\\Roaming\\Vorneka\\");
  EXPECT_EQ(windows.defaultSavePath, u"C:\\Users\\a\\Pictures\\");
}

// Probing must leave the folder as it found it: the listing after three probes holds only the file
// the test wrote, so anything a probe writes to test the folder is removed again.
TEST(ProbeExeFolder, FindsAWritableFolderAndItsFileWithoutLeavingAnything) {
  test::TempFolder folder;
  EXPECT_EQ(ProbeExeFolder(folder.Text()).folderWritable, true);
  EXPECT_FALSE(ProbeExeFolder(folder.Text()).settingsExists);
  std::ofstream(folder.Path() / "Settings.ini") << "[Main]\r\n";
  const ExeFolderFacts facts = ProbeExeFolder(folder.Text());
  EXPECT_TRUE(facts.settingsExists);
  EXPECT_TRUE(facts.settingsWritable);
  EXPECT_EQ(test::Listing(folder.Path()), std::vector<std::string>{"Settings.ini"});
  // A folder that does not exist counts as not writable rather than failing.
  EXPECT_FALSE(ProbeExeFolder(folder.Text() + u"/missing").folderWritable);
  EXPECT_FALSE(facts.installed);
  // Only the presence of the uninstaller's name is tested here; the two bytes written are not a
  // real program.
  std::ofstream(folder.Path() / kUninstallerName) << "MZ";
  EXPECT_TRUE(ProbeExeFolder(folder.Text()).installed);
}

// An installed copy: the settings start from the file prepared beside the
// executable, the first write makes the user's folder, and from then on the
// user's file is the one read.
TEST(SettingsAtTheChosenPlace, StartFromThePreparedFileAndLiveInTheUsersFolder) {
  test::TempFolder root;
  const char16_t sep = test::TempFolder::Separator();
  const std::u16string exe = root.Text() + sep + u"program";
  const std::u16string user = root.Text() + sep + u"config" + sep + u"vorneka";
  // Only the executable's folder is created; the user's config folder does not exist until the
  // first write.
  fs::create_directory(fs::path(exe));
  std::ofstream(fs::path(exe) / "Settings.ini", std::ios::binary) << "[Main]\r\nHotKey2=83\r\n";
  const Utf8Codec codec;
  // These facts are those of the read-only-file case in the table, so the place reads the prepared
  // file beside the executable.
  const SettingsPlace place =
      ChooseSettingsPlace({false, true, false}, exe, user, root.Text() + sep + u"Pictures", sep);
  const SettingsLocation where = LocationOf(place, sep, codec);

  TSettings settings;
  ReadSettingsFromFile(settings, where);
  EXPECT_EQ(settings.HotKey2, 83);
  // SavePath is absent from the prepared file, so it takes the pictures folder passed above, with
  // a separator added.
  EXPECT_EQ(settings.SavePath, root.Text() + sep + u"Pictures" + sep);

  settings.HotKey2 = 65;
  WriteSettingsToFile(settings, where);
  // Writing created the missing user folder and its file instead of touching the prepared one.
  EXPECT_TRUE(fs::is_regular_file(fs::path(user) / "Settings.ini"));
  TSettings again;
  ReadSettingsFromFile(again, where);
  EXPECT_EQ(again.HotKey2, 65);
  // The prepared file keeps its bytes, so a second user of the same copy still starts from 83.
  EXPECT_EQ(test::ReadBytes(fs::path(exe) / "Settings.ini"), "[Main]\r\nHotKey2=83\r\n");
}

}  // namespace
}  // namespace vorneka
