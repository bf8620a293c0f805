// A copy run from a folder whose name has bytes that are not UTF-8 (copied
// from an old disk, unpacked from an archive made elsewhere): its own
// Settings.ini is found and read, the settings written back name that very
// folder, and files are written into it.
#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/PathText.h"
#include "core/SafeFileWriter.h"
#include "core/Settings.h"
#include "core/SettingsPlace.h"
#include "core/TextCodec.h"
#include "unit/core/TempFolder.h"

namespace vorneka {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

TEST(PathBytesPosix, AFolderNamedWithBytesThatAreNotUtf8IsThatFolderThroughout) {
  test::TempFolder scratch;
  const std::string name = "shots \xff\xe9 Снимки";
  const fs::path folder = scratch.Path() / name;
  fs::create_directory(folder);
  WriteBytes(folder / "Settings.ini", "[Screenshot]\r\nSaveFormat=2\r\n");

  const std::u16string text = TextFromPath(folder);
  EXPECT_TRUE(HasKeptBytes(text));
  EXPECT_EQ(PathFromText(text), folder);

  const ExeFolderFacts facts = ProbeExeFolder(text);
  EXPECT_TRUE(facts.folderWritable);
  EXPECT_TRUE(facts.settingsExists);

  const Utf8KeepingBytesCodec codec;
  const SettingsLocation where{text, u'/', codec};
  TSettings settings;
  EXPECT_EQ(ReadSettingsFromFile(settings, where), u"");
  EXPECT_EQ(settings.SaveFormat, 2) << "the folder's own file was not read";
  EXPECT_EQ(settings.SavePath, text + u"/");

  WriteSettingsToFile(settings, where);
  const std::string written = ReadBytes(folder / "Settings.ini");
  EXPECT_NE(written.find("\r\nSavePath=" + folder.native() + "/\r\n"), std::string::npos) << written;
  TSettings again;
  ReadSettingsFromFile(again, where);
  EXPECT_EQ(again.SavePath, settings.SavePath);

  SafeFileWriter().Write(settings.SavePath + u"picture.bmp", [](IByteSink& file) {
    file.Write(reinterpret_cast<const std::uint8_t*>("BM"), 2);
  });
  EXPECT_EQ(ReadBytes(folder / "picture.bmp"), "BM");
}

}  // namespace
}  // namespace vorneka
