// The safe writer where POSIX file rights and links matter: a writable file
// in a folder the user may not write to (an administrator's prepared
// settings file), a settings file that is a symbolic link, and what another
// user can plant in a shared folder (links, files, FIFOs at the names a
// writer might use). Rights mean nothing to root, so those cases run in a
// child process that drops to an unprivileged user when the tests run as
// root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Error.h"
#include "core/SafeFileWriter.h"
#include "fakes/FailingDisk.h"
#include "fakes/ScratchFolder.h"
#include "unit/core/Unprivileged.h"

namespace vorneka {
namespace {

namespace fs = std::filesystem;
using test::AsUser;
using test::ReadOnlyFolder;
using Mode = SafeFileWriter::WhenFolderIsReadOnly;

SafeFileWriter::Produce Text(const std::string& content) {
  return [content](IByteSink& file) {
    file.Write(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
  };
}

std::string Content(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = ScratchFolder::Read(file);
  return {bytes.begin(), bytes.end()};
}

TEST(SafeFileWriterPosix, AWritableFileInAReadOnlyFolderIsRewrittenInPlaceWhenAsked) {
  ReadOnlyFolder ro("[Main]\r\nHotKey2=80\r\n");
  EXPECT_EXIT(exit(AsUser([&] {
                try {
                  SafeFileWriter().Write(ro.file.u16string(), Text("[Main]\r\nHotKey2=83\r\n"), Mode::RewriteInPlace);
                  return 0;
                } catch (const Error&) {
                  return 1;
                }
              })),
              testing::ExitedWithCode(0), "");
  EXPECT_EQ(Content(ro.file), "[Main]\r\nHotKey2=83\r\n");
  EXPECT_EQ(ro.folder.Entries(), std::vector<std::u16string>{u"Settings.ini"}) << "no temporary file is left";
}

TEST(SafeFileWriterPosix, WithoutPermissionToRewriteInPlaceAReadOnlyFolderStillFails) {
  ReadOnlyFolder ro("old");
  EXPECT_EXIT(exit(AsUser([&] {
                try {
                  SafeFileWriter().Write(ro.file.u16string(), Text("new"));
                  return 0;
                } catch (const Error& e) {
                  return e.Text().starts_with(u"Cannot create file") ? 1 : 2;
                }
              })),
              testing::ExitedWithCode(1), "");
  EXPECT_EQ(Content(ro.file), "old");
}

TEST(SafeFileWriterPosix, AFailedRewriteInPlacePutsTheFormerContentBack) {
  ReadOnlyFolder ro("former content");
  EXPECT_EXIT(exit(AsUser([&] {
                try {
                  SafeFileWriter(FailingDisk::WithRoom(3))
                      .Write(ro.file.u16string(), Text("a much longer new content"), Mode::RewriteInPlace);
                  return 0;
                } catch (const Error& e) {
                  return e.Text().starts_with(u"Cannot write file") ? 1 : 2;
                }
              })),
              testing::ExitedWithCode(1), "");
  EXPECT_EQ(Content(ro.file), "former content");
}

TEST(SafeFileWriterPosix, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  ScratchFolder folder;
  const fs::path dotfiles = folder.Path() / "dotfiles";
  fs::create_directory(dotfiles);
  ScratchFolder::Put(dotfiles / "vorneka.ini", "old");
  const fs::path link = folder.Path() / "Settings.ini";
  fs::create_symlink("dotfiles/vorneka.ini", link);
  SafeFileWriter().Write(link.u16string(), Text("new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Content(dotfiles / "vorneka.ini"), "new");
  // A link whose file does not exist yet: the file is made where it points.
  const fs::path dangling = folder.Path() / "Other.ini";
  fs::create_symlink(dotfiles / "other.ini", dangling);
  SafeFileWriter().Write(dangling.u16string(), Text("made"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Content(dotfiles / "other.ini"), "made");
}

constexpr char kPicture[] = "Скриншот (05.03.2024 14-07-09).jpg";

// The names of kPicture's second, as the capture output makes them.
SafeFileWriter::NameFor Numbered(const fs::path& folder) {
  return [folder](int copy) {
    if (copy == 1) return (folder / kPicture).u16string();
    return (folder / ("Скриншот (05.03.2024 14-07-09) (" + std::to_string(copy) + ").jpg")).u16string();
  };
}

// Runs body in a child process that a SIGALRM ends after 20 s: a writer
// that blocks on something planted fails instead of hanging the tests.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(20);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct stat Lstat(const fs::path& path) {
  struct stat entry {};
  lstat(path.c_str(), &entry);
  return entry;
}

// Another user's entries in a shared folder, at the picture's own name or at
// a name a writer might use for its temporary file: a link to the victim's
// file, a dangling link, a FIFO, an empty file anybody may write. None is
// followed, opened, written or replaced; the picture takes the next free
// name and is the writer's own file.
TEST(SafeFileWriterPosix, NothingPlantedAtAPicturesNamesIsFollowedReplacedOrOpened) {
  enum class Plant { LinkToVictim, DanglingLink, Fifo, OpenFile };
  struct Case {
    const char* what;
    Plant plant;
    bool atTemporaryName;
  };
  const Case cases[] = {
      {"a link to the victim's file at the name", Plant::LinkToVictim, false},
      {"a dangling link at the name", Plant::DanglingLink, false},
      {"a FIFO at the name", Plant::Fifo, false},
      {"a world-writable file at the name", Plant::OpenFile, false},
      {"a link to the victim's file at name.tmp", Plant::LinkToVictim, true},
      {"a dangling link at name.tmp", Plant::DanglingLink, true},
      {"a FIFO at name.tmp", Plant::Fifo, true},
      {"a world-writable file at name.tmp", Plant::OpenFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder victim;
    const fs::path precious = victim.Path() / "thesis.odt";
    ScratchFolder::Put(precious, "years of work");
    ScratchFolder shared;
    const fs::path name = fs::path(Numbered(shared.Path())(1));
    const fs::path planted = c.atTemporaryName ? fs::path(name.native() + ".tmp") : name;
    const fs::path nowhere = shared.Path() / "made-through-the-link";
    switch (c.plant) {
      case Plant::LinkToVictim: fs::create_symlink(precious, planted); break;
      case Plant::DanglingLink: fs::create_symlink(nowhere, planted); break;
      case Plant::Fifo: ASSERT_EQ(mkfifo(planted.c_str(), 0666), 0); break;
      case Plant::OpenFile:
        ScratchFolder::Put(planted, "");
        fs::permissions(planted, fs::perms::all);
        break;
    }
    lchown(planted.c_str(), test::kNobody, test::kNobody);
    const struct stat before = Lstat(planted);

    // At the picture's own name the next copy's name is taken.
    const std::u16string expected = c.atTemporaryName ? name.u16string() : Numbered(shared.Path())(2);
    EXPECT_EQ(InChild([&] {
                try {
                  return SafeFileWriter().WriteNew(Numbered(shared.Path()), Text("the picture")) == expected ? 0 : 1;
                } catch (const Error&) {
                  return 2;
                }
              }),
              0);
    const fs::path written(expected);
    EXPECT_EQ(Content(written), "the picture");
    EXPECT_EQ(Lstat(written).st_uid, geteuid()) << "the writer's own file";
    EXPECT_EQ(Content(precious), "years of work");
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    const struct stat after = Lstat(planted);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(shared.Entries().size(), 2u) << "the planted entry and the picture, nothing else";
  }
}

// The settings file is replaced in its own place; a link there is followed
// only when it and the file it leads to are the user's own. Anybody else's
// link is replaced by the new file, and what it led to stays as it was.
TEST(SafeFileWriterPosix, OnlyTheUsersOwnLinkToTheUsersOwnFileIsFollowed) {
  struct Case {
    const char* what;
    bool linkIsOthers;
    bool endIsOthers;
  };
  for (const Case c : {Case{"another user's link", true, false}, Case{"a link to another user's file", false, true}}) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const fs::path end = folder.Path() / "theirs.ini";
    ScratchFolder::Put(end, "their content");
    fs::permissions(end, fs::perms::all);  // even writable for everybody
    const fs::path link = folder.Path() / "Settings.ini";
    fs::create_symlink(end, link);
    if (c.linkIsOthers) lchown(link.c_str(), test::kNobody, test::kNobody);
    if (c.endIsOthers) lchown(end.c_str(), test::kNobody, test::kNobody);

    SafeFileWriter().Write(link.u16string(), Text("[Main]"));

    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Content(link), "[Main]");
    EXPECT_EQ(Content(end), "their content");
  }
}

// kill -9 in the middle of a write: no partial file stays, under any name.
TEST(SafeFileWriterPosix, AKilledWriteLeavesNothingBehind) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing" : "a new picture");
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "Settings.ini";
    if (replace) ScratchFolder::Put(settings, "old");
    const SafeFileWriter::Produce halfThenKilled = [](IByteSink& file) {
      const std::string half(1 << 20, 'x');
      file.Write(reinterpret_cast<const std::uint8_t*>(half.data()), half.size());
      raise(SIGKILL);
    };
    EXPECT_EQ(InChild([&] {
                if (replace) {
                  SafeFileWriter().Write(settings.u16string(), halfThenKilled);
                } else {
                  SafeFileWriter().WriteNew(Numbered(folder.Path()), halfThenKilled);
                }
                return 0;
              }),
              128 + SIGKILL);
    if (replace) {
      EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{u"Settings.ini"});
      EXPECT_EQ(Content(settings), "old");
    } else {
      EXPECT_TRUE(folder.Entries().empty());
    }
  }
}

TEST(SafeFileWriterPosix, AReplacedFileKeepsItsPermissions) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "Settings.ini";
  ScratchFolder::Put(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  SafeFileWriter().Write(file.u16string(), Text("new"));
  EXPECT_EQ(Content(file), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace vorneka
