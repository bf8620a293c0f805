// The single-instance lock of the Linux shell: where its file lives, and
// that one holder excludes the next until it lets go (flock locks belong to
// an open file, so two opens in one process contend as two processes do).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "fakes/ScratchFolder.h"
#include "platform/linux/common/InstanceLock.h"

namespace vorneka::linuxshell {
namespace {

TEST(InstanceLockPath, RuntimeFolderWhenUsableElseTmpWithTheUsersId) {
  ScratchFolder runtime;
  const std::string dir = runtime.Path().string();
  ScratchFolder::Put(runtime.Path() / "file", "");
  struct Case {
    std::string runtimeDir;
    std::string expected;
  };
  const Case cases[] = {
      {dir, dir + "/VornekaInstanceLock"},
      {"", "/tmp/VornekaInstanceLock-1000"},                      // unset
      {"relative/dir", "/tmp/VornekaInstanceLock-1000"},          // not absolute
      {dir + "/missing", "/tmp/VornekaInstanceLock-1000"},        // gone
      {dir + "/file", "/tmp/VornekaInstanceLock-1000"},           // not a folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InstanceLockPath(c.runtimeDir, "VornekaInstanceLock", 1000), c.expected) << c.runtimeDir;
  }
}

TEST(InstanceLock, OneHolderAtATimeAndTheNextAfterRelease) {
  ScratchFolder runtime;
  std::optional<InstanceLock> first;
  first.emplace(runtime.Path().string(), "VornekaInstanceLock");
  EXPECT_EQ(first->GetState(), InstanceLock::State::kHeld);
  {
    const InstanceLock second(runtime.Path().string(), "VornekaInstanceLock");
    EXPECT_EQ(second.GetState(), InstanceLock::State::kHeldByOther);
  }
  first.reset();
  const InstanceLock third(runtime.Path().string(), "VornekaInstanceLock");
  EXPECT_EQ(third.GetState(), InstanceLock::State::kHeld);
}

TEST(InstanceLock, UnusableFileLeavesTheProgramUnguarded) {
  ScratchFolder runtime;
  // A folder where the lock file should be: it cannot be opened for writing.
  std::filesystem::create_directory(runtime.Path() / "VornekaInstanceLock");
  const InstanceLock lock(runtime.Path().string(), "VornekaInstanceLock");
  EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable);
}

TEST(InstanceLock, SymbolicLinkIsNotFollowed) {
  ScratchFolder runtime;
  ScratchFolder elsewhere;
  const auto target = elsewhere.Path() / "precious";
  ScratchFolder::Put(target, "keep");
  std::filesystem::create_symlink(target, runtime.Path() / "VornekaInstanceLock");
  const InstanceLock lock(runtime.Path().string(), "VornekaInstanceLock");
  EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable);
  EXPECT_EQ(ScratchFolder::Read(target).size(), 4u);
}

}  // namespace
}  // namespace vorneka::linuxshell
