// NewFile on Linux. The file is made with O_TMPFILE where the file system
// offers it, so it has no name at all until linkat gives it its own (and a
// killed program leaves nothing); elsewhere under a random hidden name,
// created with O_EXCL|O_NOFOLLOW|O_NONBLOCK so nothing planted in the folder
// (a link, a file, a FIFO) is opened. Everything goes through a handle on the
// folder, opened once, so the folder cannot change under the steps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "core/Error.h"
#include "core/NewFile.h"
#include "core/PathText.h"

namespace vorneka {

namespace {

namespace fs = std::filesystem;

// Attempts at a free random name before giving up: only a folder already
// full of such names (planted on purpose) takes more than one.
constexpr int kNameAttempts = 32;

Error SystemError(int error) { return Error(fs::path(std::generic_category().message(error)).u16string()); }

std::uint64_t RandomNumber() {
  std::random_device device;
  return (std::uint64_t(device()) << 32) ^ device();
}

std::string FileNameOf(const std::u16string& path) { return PathFromText(path).filename().string(); }

// On descriptors: the calls retried when a signal interrupts them.
template <typename Call>
int Retrying(Call call) {
  int result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

class LinuxNewFile final : public NewFile {
 public:
  // folder: an O_PATH handle; file: open for writing; name: its temporary
  // name in folder, empty while it has none.
  LinuxNewFile(int folder, int file, std::string name, std::string base)
      : folder_(folder), file_(file), name_(std::move(name)), base_(std::move(base)) {}

  ~LinuxNewFile() override {
    close(file_);
    if (!placed_ && !name_.empty()) unlinkat(folder_, name_.c_str(), 0);
    close(folder_);
  }

  void Write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t written = write(file_, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) throw SystemError(errno);
      if (written == 0) throw SystemError(ENOSPC);
      data += written;
      size -= std::size_t(written);
    }
  }

  void Flush() override {
    if (Retrying([&] { return fsync(file_); }) != 0) throw SystemError(errno);
  }

  void TakePermissionsOf(const std::u16string& name) override {
    struct stat old {};
    if (fstatat(folder_, FileNameOf(name).c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
      fchmod(file_, old.st_mode & 07777);
    }
  }

  Placed Place(const std::u16string& path, Existing existing, bool flushFolder) override {
    const std::string name = FileNameOf(path);
    if (name_.empty() && existing == Existing::Keep) {
      // link() never follows or replaces what is at the new name.
      if (linkat(AT_FDCWD, ProcName().c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) return Placed::NameTaken;
        throw SystemError(errno);
      }
      return Done(flushFolder);
    }
    if (name_.empty()) NameItself();
    if (existing == Existing::Replace) {
      if (renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) throw SystemError(errno);
      return Done(flushFolder);
    }
    if (renameat2(folder_, name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) == 0) return Done(flushFolder);
    if (errno == EEXIST) return Placed::NameTaken;
    if (errno != EINVAL && errno != ENOSYS) throw SystemError(errno);
    // A file system without the rename that keeps the target: a second
    // link, which cannot replace either, then the temporary name goes.
    if (linkat(folder_, name_.c_str(), folder_, name.c_str(), 0) != 0) {
      if (errno == EEXIST) return Placed::NameTaken;
      throw SystemError(errno);
    }
    unlinkat(folder_, name_.c_str(), 0);
    return Done(flushFolder);
  }

 private:
  std::string ProcName() const { return "/proc/self/fd/" + std::to_string(file_); }

  // A name for the nameless file, so that rename can swap it in.
  void NameItself() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::string name = PathFromText(TemporaryFileName(TextFromPath(base_), RandomNumber())).string();
      if (linkat(AT_FDCWD, ProcName().c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = name;
        return;
      }
      if (errno != EEXIST) throw SystemError(errno);
    }
    throw SystemError(EEXIST);
  }

  Placed Done(bool flushFolder) {
    placed_ = true;
    if (flushFolder) {
      // Best effort: the file is in place whatever the folder's flush says.
      const int folder = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        Retrying([&] { return fsync(folder); });
        close(folder);
      }
    }
    return Placed::Done;
  }

  int folder_;
  int file_;
  std::string name_;
  std::string base_;
  bool placed_ = false;
};

}  // namespace

std::unique_ptr<NewFile> NewFile::Create(const std::u16string& target) {
  const fs::path path = PathFromText(target);
  const fs::path parent = path.parent_path();
  const int folder = open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) throw SystemError(errno);
  const std::string base = path.filename().string();

  int file = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (file >= 0) {
    // The nameless file is named through /proc; without /proc it could
    // never get a name, so it gives way to a named one.
    struct stat proc {};
    if (stat(("/proc/self/fd/" + std::to_string(file)).c_str(), &proc) == 0) {
      return std::make_unique<LinuxNewFile>(folder, file, std::string(), base);
    }
    close(file);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    // The folder refuses a new file (missing, read-only, full): so would a
    // named one.
    const int error = errno;
    close(folder);
    throw SystemError(error);
  }

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = PathFromText(TemporaryFileName(TextFromPath(base), RandomNumber())).string();
    file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (file >= 0) return std::make_unique<LinuxNewFile>(folder, file, name, base);
    if (errno != EEXIST) break;
  }
  const int error = errno;
  close(folder);
  throw SystemError(error);
}

std::u16string ThroughOwnLink(const std::u16string& path) {
  // At most as many links as the system itself follows.
  constexpr int kMostLinks = 40;
  fs::path at = PathFromText(path);
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat entry {};
    if (lstat(at.c_str(), &entry) != 0) return errno == ENOENT ? TextFromPath(at) : path;  // made where links lead
    if (entry.st_uid != geteuid()) return path;
    if (!S_ISLNK(entry.st_mode)) return TextFromPath(at);
    std::error_code error;
    const fs::path next = fs::read_symlink(at, error);
    if (error) return path;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return path;
}

}  // namespace vorneka
