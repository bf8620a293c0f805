// The autostart entry on disk: where it goes, what it holds, that a failure
// keeps the old entry and that removing a missing one is no error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/PathText.h"
#include "core/StartCommand.h"
#include "core/TextCodec.h"
#include "fakes/ScratchFolder.h"
#include "platform/linux/common/XdgAutostart.h"

namespace vorneka::linuxshell {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope (nullptr: unset).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XdgAutostartFolder, ConfigHomeWhenAbsoluteElseHomeDotConfig) {
  struct Case {
    const char* configHome;
    const char* expected;
  };
  const Case cases[] = {
      {"/cfg", "/cfg/autostart"},
      {nullptr, "/home/u/.config/autostart"},
      {"", "/home/u/.config/autostart"},
      {"relative", "/home/u/.config/autostart"},  // ignored, as the base directory rules say
  };
  const ScopedEnv home("HOME", "/home/u");
  for (const Case& c : cases) {
    const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(XdgAutostart().Folder(), fs::path(c.expected)) << (c.configHome ? c.configHome : "(unset)");
  }
}

TEST(XdgAutostart, WritesTheEntryMakingTheFolderAndRemovesIt) {
  ScratchFolder scratch;
  XdgAutostart autostart(scratch.Path() / "config" / "autostart");
  const std::u16string exe = u"/opt/My \"apps\"/$vorneka";
  ASSERT_TRUE(autostart.Write(u"ProgramVorneka", exe));
  const fs::path entry = scratch.Path() / "config" / "autostart" / "ProgramVorneka.desktop";
  const auto bytes = ScratchFolder::Read(entry);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), AutostartDesktopEntry(exe));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(entry.parent_path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"ProgramVorneka.desktop"}) << "no temporary file left";

  autostart.Remove(u"ProgramVorneka");
  EXPECT_FALSE(fs::exists(entry));
  autostart.Remove(u"ProgramVorneka");  // none: no error
}

TEST(XdgAutostart, FailureReturnsFalseAndKeepsTheOldEntry) {
  ScratchFolder scratch;
  // A file where the folder should be: nothing can be made there.
  ScratchFolder::Put(scratch.Path() / "autostart", "file");
  EXPECT_FALSE(XdgAutostart(scratch.Path() / "autostart").Write(u"ProgramVorneka", u"/usr/bin/vorneka"));

  // A folder standing where the entry should go: the rename fails, and the
  // folder (standing for the old entry) is kept.
  const fs::path folder = scratch.Path() / "ok";
  fs::create_directories(folder / "ProgramVorneka.desktop");
  EXPECT_FALSE(XdgAutostart(folder).Write(u"ProgramVorneka", u"/usr/bin/vorneka"));
  EXPECT_TRUE(fs::is_directory(folder / "ProgramVorneka.desktop"));
}

// A program whose path has bytes that are not UTF-8: no desktop entry can
// name it (the format is UTF-8 text, and a stand-in would start another
// file), so the write is refused with a message naming the reason, and an
// old entry is kept. An autostart folder named so is that very folder.
TEST(XdgAutostart, APathThatIsNotUtf8IsRefusedWithAMessage) {
  ScratchFolder scratch;
  const fs::path folder = scratch.Path() / "conf\xff" / "autostart";
  fs::create_directories(folder);
  ScratchFolder::Put(folder / "ProgramVorneka.desktop", "old");
  const std::u16string exe = TextFromPath(scratch.Path() / "apps \xff" / "vorneka");
  try {
    XdgAutostart(folder).Write(u"ProgramVorneka", exe);
    ADD_FAILURE() << "the entry was written";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text().rfind(u"Failed to set data for 'ProgramVorneka': the path ", 0), 0u) << ToUtf8(e.Text());
    EXPECT_NE(e.Text().find(u"is not UTF-8 text"), std::u16string::npos);
  }
  const auto bytes = ScratchFolder::Read(folder / "ProgramVorneka.desktop");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");

  ASSERT_TRUE(XdgAutostart(folder).Write(u"ProgramVorneka", u"/usr/bin/vorneka"));
  const auto entry = ScratchFolder::Read(folder / "ProgramVorneka.desktop");
  EXPECT_EQ(std::string(entry.begin(), entry.end()), AutostartDesktopEntry(u"/usr/bin/vorneka"));
}

}  // namespace
}  // namespace vorneka::linuxshell
