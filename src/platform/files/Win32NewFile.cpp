// NewFile on Windows: a random hidden name beside the target, created with
// CREATE_NEW (so nothing planted there is opened) and marked for deletion
// while it is written, so a killed program leaves nothing: the system
// deletes it when the last handle goes. The mark is lifted just before
// MoveFileExW gives it its name, which without MOVEFILE_REPLACE_EXISTING
// never replaces what is there.
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "core/Error.h"
#include "core/NewFile.h"

namespace vorneka {

namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 32;

// The same reasons the C library gives for the common failures, so both
// builds word them alike; the system's own text for the rest.
Error SystemError(DWORD error) {
  int code = 0;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      code = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      code = EACCES;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      code = ENOSPC;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      code = EEXIST;
      break;
    case ERROR_WRITE_PROTECT:
      code = EROFS;
      break;
    default:
      break;
  }
  if (code != 0) {
    const std::string text = std::generic_category().message(code);
    return Error(std::u16string(text.begin(), text.end()));
  }
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string reason(text, text + length);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r' || reason.back() == u' ')) reason.pop_back();
  return Error(reason);
}

std::uint64_t RandomNumber() {
  std::random_device device;
  return (std::uint64_t(device()) << 32) ^ device();
}

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

bool MarkForDeletion(HANDLE file, bool marked) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = marked ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

class Win32NewFile final : public NewFile {
 public:
  Win32NewFile(HANDLE file, std::wstring path, bool marked) : file_(file), path_(std::move(path)), marked_(marked) {}

  ~Win32NewFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);  // deletes it when marked
    if (!placed_ && !marked_) DeleteFileW(path_.c_str());
  }

  void Write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
      DWORD written = 0;
      if (!WriteFile(file_, data, chunk, &written, nullptr)) throw SystemError(GetLastError());
      if (written == 0) throw SystemError(ERROR_DISK_FULL);
      data += written;
      size -= written;
    }
  }

  void Flush() override {
    if (!FlushFileBuffers(file_)) throw SystemError(GetLastError());
  }

  // A Windows file's rights are its access list, which the folder's
  // inheritance gives the new file as it gave the old one.
  void TakePermissionsOf(const std::u16string&) override {}

  Placed Place(const std::u16string& name, Existing existing, bool flushFolder) override {
    if (file_ != INVALID_HANDLE_VALUE) {
      if (marked_ && !MarkForDeletion(file_, false)) throw SystemError(GetLastError());
      marked_ = false;
      CloseHandle(file_);
      file_ = INVALID_HANDLE_VALUE;
    }
    DWORD flags = existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (flushFolder) flags |= MOVEFILE_WRITE_THROUGH;
    if (!MoveFileExW(path_.c_str(), Wide(name).c_str(), flags)) {
      const DWORD error = GetLastError();
      if (existing == Existing::Keep && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        return Placed::NameTaken;
      }
      throw SystemError(error);
    }
    placed_ = true;
    return Placed::Done;
  }

 private:
  HANDLE file_;
  std::wstring path_;
  bool marked_;
  bool placed_ = false;
};

}  // namespace

std::unique_ptr<NewFile> NewFile::Create(const std::u16string& target) {
  const fs::path path(Wide(target));
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < kNameAttempts && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
       ++attempt) {
    const std::u16string name = TemporaryFileName(path.filename().u16string(), RandomNumber());
    const std::wstring temporary = (path.parent_path() / Wide(name)).wstring();
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return std::make_unique<Win32NewFile>(file, temporary, MarkForDeletion(file, true));
    }
    error = GetLastError();
  }
  throw SystemError(error);
}

std::u16string ThroughOwnLink(const std::u16string& path) {
  // Making a symbolic link on Windows takes a privilege or developer mode:
  // one that is there was made by the user or an administrator.
  std::error_code ec;
  const fs::path at(Wide(path));
  if (!fs::is_symlink(fs::symlink_status(at, ec))) return path;
  const fs::path resolved = fs::canonical(at, ec);
  if (!ec) return resolved.u16string();
  const fs::path next = fs::read_symlink(at, ec);
  if (ec) return path;
  return (next.is_absolute() ? next : at.parent_path() / next).u16string();
}

}  // namespace vorneka
