// The shell folder browser's request flags for the save-folder picker's
// three choices. Portable so the combination is tested once; the Windows
// shell passes it to the browser, others take the meaning from it.
#pragma once

#include <cstdint>

namespace vorneka {

constexpr std::uint32_t kBifReturnOnlyFsDirs = 0x0001;
constexpr std::uint32_t kBifEditBox = 0x0010;
constexpr std::uint32_t kBifNewDialogStyle = 0x0040;
constexpr std::uint32_t kBifNoNewFolderButton = 0x0200;
constexpr std::uint32_t kBifBrowseIncludeFiles = 0x4000;

// Only file-system folders and the new dialog style always; an edit box,
// files and no new-folder button as asked. The settings dialog's call
// (false, false, true) gives 0x0041.
constexpr std::uint32_t BrowseFolderFlags(bool showEditBox, bool includeFiles, bool allowNewFolder) {
  std::uint32_t flags = kBifReturnOnlyFsDirs | kBifNewDialogStyle;
  if (showEditBox) flags |= kBifEditBox;
  if (!allowNewFolder) flags |= kBifNoNewFolderButton;
  if (includeFiles) flags |= kBifBrowseIncludeFiles;
  return flags;
}

}  // namespace vorneka
