// The desktop's folder chooser, as the settings dialog's "..." button opens
// it: over the program's other windows, which take no input meanwhile,
// while the capture hot key and the tray stay live.
#pragma once

#include <string>

namespace vorneka {

class IFolderBrowser {
 public:
  virtual ~IFolderBrowser() = default;

  // Shows the chooser with caption as its instruction, browsing below root
  // (empty: the whole namespace) and selecting directory when it names an
  // existing folder (otherwise directory is emptied first). True when the
  // user confirmed a file-system folder; directory then holds its path (a
  // drive or file-system root keeps its trailing separator, other folders
  // have none). False when cancelled; directory keeps what it had after
  // the emptying.
  virtual bool BrowseForSaveFolder(const std::u16string& caption, const std::u16string& root,
                                   std::u16string& directory, bool showEditBox, bool includeFiles,
                                   bool allowNewFolder) = 0;
};

}  // namespace vorneka
