// See ShellFolderBrowser.h.
#include "platform/win32/ShellFolderBrowser.h"

#include <ole2.h>
#include <shlobj.h>

#include <vector>

#include "core/FolderBrowseFlags.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {

constexpr std::size_t kBufferChars = MAX_PATH;  // 260

// True only for an existing directory. A file or a missing or unreadable path gives false.
bool FolderExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The thread's visible, enabled top-level windows disabled for as long as
// it lives; on every way out those that still exist are enabled again.
class DisabledTaskWindows {
 public:
  // Only windows visible and enabled at construction are recorded, so a window that was already
  // disabled stays disabled afterwards.
  DisabledTaskWindows() {
    EnumThreadWindows(GetCurrentThreadId(), &DisabledTaskWindows::Disable, reinterpret_cast<LPARAM>(this));
  }
  ~DisabledTaskWindows() {
    // IsWindow skips windows destroyed while the browser was open.
    for (HWND w : disabled_)
      if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  DisabledTaskWindows(const DisabledTaskWindows&) = delete;
  DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND w, LPARAM self) {
    if (IsWindowVisible(w) && IsWindowEnabled(w)) {
      EnableWindow(w, FALSE);
      reinterpret_cast<DisabledTaskWindows*>(self)->disabled_.push_back(w);
    }
    return TRUE;
  }
  std::vector<HWND> disabled_;
};

// Memory of the shell's allocator, freed with it on every way out.
class ShellMemory {
 public:
  // Owns block, which may be null. A null block frees nothing.
  ShellMemory(IMalloc& allocator, void* block) : allocator_(allocator), block_(block) {}
  ~ShellMemory() {
    if (block_) allocator_.Free(block_);
  }
  ShellMemory(const ShellMemory&) = delete;
  ShellMemory& operator=(const ShellMemory&) = delete;
  void* Get() const { return block_; }

 private:
  IMalloc& allocator_;
  void* block_;
};

// Calls Release once on destruction when the pointer is not null; it adds no reference of its own.
template <class T>
class Released {
 public:
  explicit Released(T* object) : object_(object) {}
  ~Released() {
    if (object_) object_->Release();
  }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;

 private:
  T* object_;
};

}  // namespace

bool FolderPathOf(PCIDLIST_ABSOLUTE item, std::u16string& path) {
  // Not SHGetPathFromIDListW: its buffer holds MAX_PATH characters, and a
  // deeper folder came back as a cancel.
  PWSTR name = nullptr;
  if (FAILED(SHGetNameFromIDList(item, SIGDN_FILESYSPATH, &name)) || !name) return false;
  path = FromWide(name, wcslen(name));
  CoTaskMemFree(name);
  return true;
}

// Once the browser is initialised, this selects the starting folder. wParam 1 marks data as a path
// string, not an item list.
int CALLBACK BrowseFolderCallback(HWND wnd, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED) SendMessageW(wnd, BFFM_SETSELECTIONW, 1, data);
  return 0;
}

bool ShellFolderBrowser::BrowseForSaveFolder(const std::u16string& caption, const std::u16string& root,
                                             std::u16string& directory, bool showEditBox, bool includeFiles,
                                             bool allowNewFolder) {
  bool result = false;
  // A start that no longer exists is not offered. The caller's string is cleared, and after a
  // cancel it stays cleared.
  if (!FolderExists(directory)) directory.clear();

  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return false;
  const Released<IMalloc> allocatorRelease(allocator);
  // Display-name buffer of MAX_PATH wide characters for BROWSEINFOW. The returned path comes from
  // FolderPathOf instead.
  const ShellMemory buffer(*allocator, allocator->Alloc(kBufferChars * sizeof(wchar_t)));
  if (!buffer.Get()) return false;
  auto* text = static_cast<wchar_t*>(buffer.Get());
  text[0] = L'\0';

  // The root, when one is given and can be parsed; otherwise the whole
  // namespace from the desktop.
  IShellFolder* desktop = nullptr;
  PIDLIST_ABSOLUTE rootList = nullptr;
  // After a failed parse, rootList is reset to null, so nothing half-set is passed as pidlRoot or
  // freed below.
  if (!root.empty() && SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop) {
    std::u16string name = root;
    if (FAILED(desktop->ParseDisplayName(owner_, nullptr, const_cast<LPWSTR>(Wide(name)), nullptr,
                                         reinterpret_cast<PIDLIST_RELATIVE*>(&rootList), nullptr)))
      rootList = nullptr;
  }
  // These guards accept null. Being declared before the browser runs, they release the desktop
  // folder and free the root list only on return.
  const Released<IShellFolder> desktopRelease(desktop);
  const ShellMemory rootMemory(*allocator, rootList);

  // OLE is uninitialised only when this call succeeded, so a count taken elsewhere on the thread
  // is not released here.
  const HRESULT ole = OleInitialize(nullptr);

  BROWSEINFOW request{};
  request.hwndOwner = owner_;
  request.pidlRoot = rootList;
  request.pszDisplayName = text;
  request.lpszTitle = Wide(caption);
  request.ulFlags = BrowseFolderFlags(showEditBox, includeFiles, allowNewFolder);
  request.lpfn = &BrowseFolderCallback;
  request.lParam = directory.empty() ? 0 : reinterpret_cast<LPARAM>(Wide(directory));

  PIDLIST_ABSOLUTE chosen = nullptr;
  {
    // The block ends before the result is read, so the windows are enabled again before
    // FolderPathOf runs.
    const DisabledTaskWindows disabled;
    chosen = SHBrowseForFolderW(&request);
  }
  // chosen is null on cancel. Otherwise it is freed at the end of this block, whether or not a
  // path is found.
  if (chosen) {
    const ShellMemory chosenMemory(*allocator, chosen);
    // A confirmed item without a file-system path counts as cancelled.
    if (FolderPathOf(chosen, directory)) result = true;
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return result;
}

}  // namespace vorneka::win32
