// Running a piece of a test as an unprivileged user, where file rights
// matter: root ignores them, so a child process that tests run as root
// drops to the nobody user first. Use it inside EXPECT_EXIT.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "fakes/ScratchFolder.h"

namespace vorneka::test {

constexpr uid_t kNobody = 65534;

// body's result (0 for success) as the child's exit code; 90 when the
// privileges could not be dropped.
inline int AsUser(const std::function<int()>& body) {
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 90;
  return body();
}

// A scratch folder nobody may write to, holding Settings.ini that everybody
// may write (or only read, when writable is false).
struct ReadOnlyFolder {
  ScratchFolder folder;
  std::filesystem::path file = folder.Path() / "Settings.ini";

  explicit ReadOnlyFolder(const std::string& content, bool writable = true) {
    namespace fs = std::filesystem;
    ScratchFolder::Put(file, content);
    const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(file, writable ? read | write : read);
    fs::permissions(folder.Path(), read | exec);
  }
  ~ReadOnlyFolder() { std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all); }
};

}  // namespace vorneka::test
