// The save-folder picker on Linux: the desktop's folder chooser through
// Qt (the desktop's own dialog where its platform theme offers one, Qt's
// otherwise), folders only, with a new-folder button. It runs in a local
// event loop, not as an application-modal dialog, so the tray icon and the
// capture hot key stay live; the program's other visible windows are
// disabled meanwhile, as a modal chooser would leave them.
#pragma once

#include "ports/IFolderBrowser.h"

namespace vorneka::linuxshell {

class QtFolderBrowser final : public IFolderBrowser {
 public:
  bool BrowseForSaveFolder(const std::u16string& caption, const std::u16string& root, std::u16string& directory,
                           bool showEditBox, bool includeFiles, bool allowNewFolder) override;
};

}  // namespace vorneka::linuxshell
