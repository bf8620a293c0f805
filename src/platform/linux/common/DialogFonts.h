// The dialogs' font. Their layouts are drawn for Tahoma at 11 and 16
// pixels; Linux desktops rarely have it, so the shell loads Wine's own
// Tahoma (Debian's fonts-wine: metric-compatible, Cyrillic included) from
// where that package puts it, which fontconfig does not search. Without it
// the dialogs use the desktop's own font at the layout's sizes, and the
// shell makes room for texts that come out wider (FitToText).
#pragma once

#include <QFont>
#include <QString>

#include <span>

#include "forms/Layout/DialogLayout.h"

namespace vorneka::linuxshell {

// Where Debian's fonts-wine installs Wine's Tahoma.
std::span<const char* const> WineTahomaFiles();

// Registers the Tahoma files with Qt when fontconfig has no Tahoma. The
// first call decides; later ones return its answer. False when neither
// fontconfig nor the files offer Tahoma.
bool LoadDialogFonts(std::span<const char* const> files = WineTahomaFiles());

// The family a layout's face is drawn in: the face itself when the system
// has it, otherwise the desktop's font.
QString DialogFamily(const layout::Font& font);

// The Qt font for a layout font: that family, its pixel height (Qt scales
// logical pixels with the screen), bold and underline.
QFont DialogFont(const layout::Font& font);

}  // namespace vorneka::linuxshell
