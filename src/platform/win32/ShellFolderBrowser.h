// The save-folder picker on Windows: the shell's folder browser
// (SHBrowseForFolderW), owned by the settings dialog (so the system keeps it
// above that dialog), with the program's visible windows disabled while it
// is open, so it acts as a
// modal dialog over the whole program while the tray and the capture hot
// key stay live (the browser's own loop dispatches their messages).
#pragma once

#include <windows.h>
#include <shtypes.h>

#include <string>

#include "ports/IFolderBrowser.h"

namespace vorneka::win32 {

class ShellFolderBrowser final : public IFolderBrowser {
 public:
  // owner: the settings dialog's window.
  explicit ShellFolderBrowser(HWND owner) : owner_(owner) {}

  bool BrowseForSaveFolder(const std::u16string& caption, const std::u16string& root, std::u16string& directory,
                           bool showEditBox, bool includeFiles, bool allowNewFolder) override;

 private:
  HWND owner_;
};

// The file-system path of a shell item, of any length; false for an item
// without one (a virtual folder).
bool FolderPathOf(PCIDLIST_ABSOLUTE item, std::u16string& path);

// The browser's callback: when it has opened, selects the start folder
// (data: its path, or null for none). Returns 0 for every message.
int CALLBACK BrowseFolderCallback(HWND wnd, UINT msg, LPARAM lParam, LPARAM data);

}  // namespace vorneka::win32
