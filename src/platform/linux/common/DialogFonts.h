// The dialogs' font. Their layouts are drawn for Tahoma at 11 and 16
// pixels; Linux desktops rarely have it, so the shell loads Wine's own
// Tahoma (Debian's fonts-wine: metric-compatible, Cyrillic included) from
// where that package puts it, which fontconfig does not search. Without it
// Qt's closest family stands in.
#pragma once

#include <QFont>

#include "forms/Layout/DialogLayout.h"

namespace vorneka::linuxshell {

// Registers the Tahoma files with Qt once; later calls do nothing. False
// when neither fontconfig nor the files offer Tahoma.
bool LoadDialogFonts();

// The Qt font for a layout font: the face, its pixel height (Qt scales
// logical pixels with the screen), bold and underline.
QFont DialogFont(const layout::Font& font);

}  // namespace vorneka::linuxshell
