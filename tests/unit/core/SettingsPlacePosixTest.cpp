// The executable's folder as an unprivileged user finds it: a folder of
// root's (as /usr/bin or /opt) with or without a prepared Settings.ini.
#include <gtest/gtest.h>

#include "core/SettingsPlace.h"
#include "unit/core/Unprivileged.h"

namespace vorneka {
namespace {

TEST(ProbeExeFolderPosix, ReportsAReadOnlyFolderAndWhetherItsFileIsWritable) {
  for (bool writableFile : {true, false}) {
    test::ReadOnlyFolder ro("[Main]\r\n", writableFile);
    const int expected = writableFile ? 3 : 1;  // exists, writable file
    EXPECT_EXIT(exit(test::AsUser([&] {
                  const ExeFolderFacts facts = ProbeExeFolder(ro.folder.Text());
                  if (facts.folderWritable) return 10;
                  return int(facts.settingsExists) | int(facts.settingsWritable) << 1;
                })),
                testing::ExitedWithCode(expected), "")
        << writableFile;
  }
}

}  // namespace
}  // namespace vorneka
