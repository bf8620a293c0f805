// The single-instance lock of the Linux shell: the folder it lives in (one
// only the user can use, whatever another user put in the shared temporary
// folder first), and that one holder excludes the next until it lets go
// (flock locks belong to an open file, so two opens in one process contend
// as two processes do).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "fakes/ScratchFolder.h"
#include "platform/linux/common/InstanceLock.h"

namespace vorneka::linuxshell {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

// A folder as the lock wants it: the user's alone.
struct OwnFolder {
  ScratchFolder scratch;
  OwnFolder() { fs::permissions(scratch.Path(), fs::perms::owner_all); }
  std::string Path() const { return scratch.Path().string(); }
  InstanceFolder Folder() const { return {Path(), {}}; }
};

// A stand-in for /tmp: sticky, everybody may write.
struct SharedTmp {
  ScratchFolder scratch;
  SharedTmp() { fs::permissions(scratch.Path(), fs::perms::all | fs::perms::sticky_bit); }
  std::string Path() const { return scratch.Path().string(); }
  std::string OursThere() const { return Path() + "/vorneka-" + std::to_string(getuid()); }
};

std::string ModeOf(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return "missing";
  return (S_ISDIR(info.st_mode) ? "dir " : "other ") + std::to_string(info.st_mode & 07777) + " uid " +
         std::to_string(info.st_uid);
}

TEST(InstanceFolder, RuntimeFolderWhenTheUsersAloneElseAFolderOfOurOwnInTmp) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  OwnFolder runtime;
  const std::string dir = runtime.Path();
  ScratchFolder::Put(runtime.scratch.Path() / "file", "");
  fs::create_directory(runtime.scratch.Path() / "open");
  fs::permissions(runtime.scratch.Path() / "open", fs::perms::owner_all | fs::perms::group_read |
                                                       fs::perms::group_exec | fs::perms::others_read |
                                                       fs::perms::others_exec);
  fs::create_directory(runtime.scratch.Path() / "theirs");
  fs::permissions(runtime.scratch.Path() / "theirs", fs::perms::owner_all);
  ASSERT_EQ(chown((dir + "/theirs").c_str(), kOtherUser, kOtherUser), 0);
  fs::create_directory(runtime.scratch.Path() / "own");
  fs::permissions(runtime.scratch.Path() / "own", fs::perms::owner_all);
  fs::create_directory_symlink(dir + "/own", dir + "/link");

  struct Case {
    std::string runtimeDir;
    bool runtimeUsed;
  };
  const Case cases[] = {
      {dir, true},
      {dir + "/link", true},      // the user's own variable may name it through a link
      {"", false},                // unset
      {"relative/dir", false},    // not absolute
      {dir + "/missing", false},  // gone
      {dir + "/file", false},     // not a folder
      {dir + "/open", false},     // others may enter (0755)
      {dir + "/theirs", false},   // another user's (after su, say)
  };
  for (const Case& c : cases) {
    const SharedTmp tmp;
    const InstanceFolder folder = ChooseInstanceFolder(c.runtimeDir, tmp.Path(), getuid());
    EXPECT_EQ(folder.path, c.runtimeUsed ? c.runtimeDir : tmp.OursThere()) << c.runtimeDir;
    EXPECT_EQ(folder.problem, "") << c.runtimeDir;
    if (!c.runtimeUsed) {
      EXPECT_EQ(ModeOf(tmp.OursThere()), "dir " + std::to_string(0700) + " uid " + std::to_string(getuid()));
    }
  }
}

// Whatever was at the folder's name in the shared folder before us is
// refused: the program says which name and why, and runs unguarded.
TEST(InstanceFolder, ANameInTmpThatIsNotOursAloneIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  struct Case {
    const char* name;
    void (*plant)(const std::string& path, const std::string& ownFolder);
    const char* fault;
  };
  const Case cases[] = {
      {"another user's folder",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
       },
       "owned by user id 65534"},
      {"our folder others may enter",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         ASSERT_EQ(chmod(path.c_str(), 0755), 0);
       },
       "mode 0755, not 0700"},
      {"a link to a folder of ours",
       [](const std::string& path, const std::string& own) { ASSERT_EQ(symlink(own.c_str(), path.c_str()), 0); },
       "a symbolic link"},
      {"a file", [](const std::string& path, const std::string&) { ScratchFolder::Put(path, ""); }, "not a folder"},
  };
  for (const Case& c : cases) {
    const SharedTmp tmp;
    const OwnFolder own;
    c.plant(tmp.OursThere(), own.Path());
    const InstanceFolder folder = ChooseInstanceFolder("", tmp.Path(), getuid());
    EXPECT_EQ(folder.path, "") << c.name;
    EXPECT_NE(folder.problem.find(tmp.OursThere() + " is " + c.fault), std::string::npos)
        << c.name << ": " << folder.problem;
    EXPECT_NE(folder.problem.find("runs without its single-instance guard"), std::string::npos) << c.name;
    const InstanceLock lock(folder, "VornekaInstanceLock");
    EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable) << c.name;
    EXPECT_EQ(lock.Problem(), folder.problem) << c.name;
    EXPECT_TRUE(fs::is_empty(own.Path())) << c.name << ": nothing made through the link";
  }
}

TEST(InstanceLock, OneHolderAtATimeAndTheNextAfterRelease) {
  const OwnFolder runtime;
  std::optional<InstanceLock> first;
  first.emplace(runtime.Folder(), "VornekaInstanceLock");
  EXPECT_EQ(first->GetState(), InstanceLock::State::kHeld);
  EXPECT_EQ(first->Path(), runtime.Path() + "/VornekaInstanceLock");
  {
    const InstanceLock second(runtime.Folder(), "VornekaInstanceLock");
    EXPECT_EQ(second.GetState(), InstanceLock::State::kHeldByOther);
  }
  first.reset();
  const InstanceLock third(runtime.Folder(), "VornekaInstanceLock");
  EXPECT_EQ(third.GetState(), InstanceLock::State::kHeld);
}

TEST(InstanceLock, UnusableFileLeavesTheProgramUnguardedAndSaysWhy) {
  const OwnFolder runtime;
  // A folder where the lock file should be: it cannot be opened for writing.
  fs::create_directory(runtime.scratch.Path() / "VornekaInstanceLock");
  const InstanceLock lock(runtime.Folder(), "VornekaInstanceLock");
  EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable);
  EXPECT_NE(lock.Problem().find("cannot open the lock file " + runtime.Path() + "/VornekaInstanceLock"),
            std::string::npos)
      << lock.Problem();
}

TEST(InstanceLock, SymbolicLinkIsNotFollowed) {
  const OwnFolder runtime;
  ScratchFolder elsewhere;
  const auto target = elsewhere.Path() / "precious";
  ScratchFolder::Put(target, "keep");
  fs::create_symlink(target, runtime.scratch.Path() / "VornekaInstanceLock");
  const InstanceLock lock(runtime.Folder(), "VornekaInstanceLock");
  EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable);
  EXPECT_EQ(ScratchFolder::Read(target).size(), 4u);
}

// A lock file of another user's (only root could have put it in a folder
// of ours) does not count, whether it is locked or not.
TEST(InstanceLock, AnotherUsersFileDoesNotCount) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const OwnFolder runtime;
  const std::string path = runtime.Path() + "/VornekaInstanceLock";
  ScratchFolder::Put(path, "");
  ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  const InstanceLock lock(runtime.Folder(), "VornekaInstanceLock");
  EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable);
  EXPECT_NE(lock.Problem().find("is not a file of this user's"), std::string::npos) << lock.Problem();
}

// Nor does anything at the lock's name that is not a plain file.
TEST(InstanceLock, AFifoIsNoLockFile) {
  const OwnFolder runtime;
  ASSERT_EQ(mkfifo((runtime.Path() + "/VornekaInstanceLock").c_str(), 0600), 0);
  const InstanceLock lock(runtime.Folder(), "VornekaInstanceLock");
  EXPECT_EQ(lock.GetState(), InstanceLock::State::kUnavailable);
}

}  // namespace
}  // namespace vorneka::linuxshell
