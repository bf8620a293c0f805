// Captures into a folder other users can write to, and captures within one
// second, through the real program. The program runs as the unprivileged
// user vorneka-e2e (the victim) with its clock held in one second by
// libfaketime, so the names its coming captures will try are known in
// advance; the user vorneka-e2e-peer plants entries at those names in a
// shared sticky folder, as anybody on a machine with a shared /tmp can.
// scripts/setup makes both users and installs libfaketime.
#include <X11/keysym.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/linux/CaptureChecks.h"
#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Wait.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kVictim[] = "vorneka-e2e";
constexpr char kPeer[] = "vorneka-e2e-peer";
constexpr char kFaketime[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The second every capture of the program happens in, and its names.
constexpr char kFrozenTime[] = "2024-03-05 14:07:09";
std::string CaptureName(int copy) {
  return "Скриншот (05.03.2024 14-07-09)" + (copy == 1 ? std::string() : " (" + std::to_string(copy) + ")") + ".jpg";
}

// body's result as user, in a child process (-1 when it could not become
// that user).
int AsUser(const char* user, const std::function<int()>& body) {
  const passwd* entry = getpwnam(user);
  if (entry == nullptr) return -1;
  const uid_t uid = entry->pw_uid;
  const gid_t gid = entry->pw_gid;
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(255);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

struct stat Lstat(const fs::path& path) {
  struct stat entry {};
  lstat(path.c_str(), &entry);
  return entry;
}

class SharedFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to be two other users";
    if (getpwnam(kVictim) == nullptr || getpwnam(kPeer) == nullptr) GTEST_FAIL() << "scripts/setup makes the users";
    if (!fs::exists(kFaketime)) GTEST_FAIL() << "scripts/setup installs libfaketime";
    // As /tmp is: everybody may add entries, only their owner may remove them.
    fs::permissions(shared.Path(), fs::perms::all | fs::perms::sticky_bit);
  }

  // The program as the victim, its clock held, saving JPEG files into folder
  // and nothing to the clipboard.
  void StartVictim(const fs::path& folder) {
    ProgramUnderTest& program = scene.Program();
    program.WriteSettings("[Screenshot]\r\nSaveClipboard=0\r\nSaveFormat=1\r\nSavePath=" + folder.string() + "\r\n");
    if (program.RunAsTestUser() != getpwnam(kVictim)->pw_uid) throw StepFailed("the program would not run as the victim");
    program.AddEnvironment(std::string("LD_PRELOAD=") + kFaketime);
    program.AddEnvironment(std::string("FAKETIME=") + kFrozenTime);
    program.AddEnvironment("FAKETIME_DONT_FAKE_MONOTONIC=1");  // Qt's timers run on
    program.AddEnvironment("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0");
    scene.Start();
  }

  // One capture with strokes; the file at `name` once it is there and the
  // overlay has gone.
  void CaptureTo(const fs::path& name) {
    scene.Arm();
    scene.Drag({100, 100}, {300, 200});
    scene.Draw({300, 200}, kStrokePoints);
    scene.Screen().Tap({XK_Return});
    if (!WaitUntil([&] { return fs::exists(name); })) {
      throw StepFailed("Enter writes no " + name.filename().string() + ":\n" + scene.Program().Log());
    }
    scene.WaitFor({1500, 900}, [](Pixel p) { return Clear(p, 1500, 900); }, "the overlay closes");
  }

  ScratchFolder shared;
  CaptureScene scene{false};
};

// Two captures in the same second leave two whole pictures.
TEST_F(SharedFolderTest, CapturesWithinOneSecondLeaveOneWholeFileEach) {
  const fs::path folder = scene.Program().Folder();
  ASSERT_NO_THROW({
    StartVictim(folder);
    CaptureTo(folder / CaptureName(1));
    CaptureTo(folder / CaptureName(2));
  });
  EXPECT_EQ(scene.Program().Screenshots().size(), 2u);
  for (int copy : {1, 2}) {
    SCOPED_TRACE(copy);
    ExpectCaptureFile(folder / CaptureName(copy), true);
  }
}

// What the peer plants at the names the next capture may use, and at the
// names writers have used for their temporary files: a link to the victim's
// file, a FIFO, empty files anybody may write, a dangling link. The capture
// goes to the first name nothing holds, as the victim's own whole file;
// nothing planted is followed, opened, filled or removed; the program
// neither blocks nor lets the peer read the picture.
TEST_F(SharedFolderTest, NamesPlantedByAnotherUserAreNeitherFollowedNorOpened) {
  const fs::path victimFolder = scene.Program().Folder();
  const fs::path thesis = victimFolder / "thesis.odt";
  const fs::path notes = victimFolder / "notes.txt";
  for (const fs::path& file : {thesis, notes}) {
    ScratchFolder::Put(file, "the victim's own words");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  }
  const fs::path at = shared.Path();
  const std::vector<fs::path> planted{at / CaptureName(1),
                                      at / (CaptureName(1) + ".tmp"),
                                      at / CaptureName(2),
                                      at / (CaptureName(2) + ".tmp"),
                                      at / (CaptureName(3) + ".tmp"),
                                      at / CaptureName(4)};
  ASSERT_EQ(AsUser(kPeer, [&] {
              umask(0);
              return symlink(thesis.c_str(), planted[0].c_str()) == 0 && mkfifo(planted[1].c_str(), 0666) == 0 &&
                             creat(planted[2].c_str(), 0666) >= 0 && symlink(notes.c_str(), planted[3].c_str()) == 0 &&
                             creat(planted[4].c_str(), 0666) >= 0 &&
                             symlink((at / "made-through-a-link").c_str(), planted[5].c_str()) == 0
                         ? 0
                         : 1;
            }),
            0);
  std::vector<struct stat> before;
  for (const fs::path& entry : planted) before.push_back(Lstat(entry));

  ASSERT_NO_THROW({
    StartVictim(at);
    CaptureTo(at / CaptureName(3));
    CaptureTo(at / CaptureName(5));
  });

  for (int copy : {3, 5}) {
    SCOPED_TRACE(copy);
    const fs::path picture = at / CaptureName(copy);
    EXPECT_EQ(Lstat(picture).st_uid, getpwnam(kVictim)->pw_uid);
    EXPECT_TRUE(S_ISREG(Lstat(picture).st_mode));
    ExpectCaptureFile(picture, true);
  }
  for (std::size_t i = 0; i < planted.size(); ++i) {
    SCOPED_TRACE(planted[i].filename().string());
    const struct stat after = Lstat(planted[i]);
    EXPECT_EQ(after.st_ino, before[i].st_ino);
    EXPECT_EQ(after.st_mode, before[i].st_mode);
    EXPECT_EQ(after.st_size, before[i].st_size);
  }
  for (const fs::path& file : {thesis, notes}) {
    const auto bytes = ScratchFolder::Read(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the victim's own words") << file;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(at / "made-through-a-link")));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(at)) ++entries;
  EXPECT_EQ(entries, planted.size() + 2) << "the planted entries and the two pictures, nothing else";
}

}  // namespace
}  // namespace vorneka::e2e
