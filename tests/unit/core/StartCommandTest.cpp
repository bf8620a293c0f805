// The logon command in both systems' formats: quoted so that a path with
// spaces or special characters runs that file and nothing else.
#include <gtest/gtest.h>

#include "core/FolderBrowseFlags.h"
#include "core/StartCommand.h"
#include "core/TextCodec.h"

namespace vorneka {
namespace {

TEST(QuotedCommandLine, PutsThePathInQuotationMarks) {
  EXPECT_EQ(QuotedCommandLine(u"C:\\Program Files\\Ворнека\\vorneka.exe"),
            u"\"C:\\Program Files\\Ворнека\\vorneka.exe\"");
  EXPECT_EQ(QuotedCommandLine(u"C:\\v.exe"), u"\"C:\\v.exe\"");
}

// Each case as the Desktop Entry file holds it: the quoting rule's escapes,
// then the string type's, so a reader undoing both gets the path back.
TEST(DesktopEntryExec, QuotesAndEscapesAsTheFormatReadsItBack) {
  struct Case {
    const char16_t* path;
    const char16_t* exec;
  };
  const Case cases[] = {
      {u"/usr/bin/vorneka", u"\"/usr/bin/vorneka\""},
      {u"/home/анна/My Apps/vorneka", u"\"/home/анна/My Apps/vorneka\""},
      {u"/opt/a\"b", u"\"/opt/a\\\\\"b\""},
      {u"/opt/$HOME`id`", u"\"/opt/\\\\$HOME\\\\`id\\\\`\""},
      {u"/opt/back\\slash", u"\"/opt/back\\\\\\\\slash\""},
      {u"/opt/100%/v", u"\"/opt/100%%/v\""},
      {u"/opt/a;rm -rf ~&|<>*?#()'", u"\"/opt/a;rm -rf ~&|<>*?#()'\""},
      {u"/opt/new\nline\ttab", u"\"/opt/new\\nline\\ttab\""},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopEntryExec(c.path), c.exec) << ToUtf8(c.path);
}

TEST(AutostartDesktopEntry, IsAnApplicationEntryRunningTheQuotedPath) {
  const std::string entry = AutostartDesktopEntry(u"/home/anna/Ворнека 1.1/vorneka");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=Ворнека\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"/home/anna/Ворнека 1.1/vorneka\"\n"), std::string::npos);
  EXPECT_EQ(entry.back(), '\n');
  EXPECT_EQ(entry.find('\r'), std::string::npos);
}

TEST(BrowseFolderFlags, AlwaysFileSystemFoldersInTheNewStyleAndTheRestAsAsked) {
  struct Case {
    bool editBox, files, newFolder;
    std::uint32_t flags;
  };
  const Case cases[] = {{false, false, true, 0x0041},
                        {true, false, true, 0x0051},
                        {false, false, false, 0x0241},
                        {false, true, true, 0x4041},
                        {true, true, false, 0x4251}};
  for (const Case& c : cases)
    EXPECT_EQ(BrowseFolderFlags(c.editBox, c.files, c.newFolder), c.flags)
        << c.editBox << c.files << c.newFolder;
}

}  // namespace
}  // namespace vorneka
