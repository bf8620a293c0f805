// The safe writer where POSIX file rights and links matter: a writable file
// in a folder the user may not write to (an administrator's prepared
// settings file), and a settings file that is a symbolic link. Rights mean
// nothing to root, so each case runs in a child process that drops to an
// unprivileged user when the tests run as root.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorneka
