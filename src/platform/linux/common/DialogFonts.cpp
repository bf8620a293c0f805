// See DialogFonts.h.
#include "platform/linux/common/DialogFonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

namespace {

// Where Debian's fonts-wine installs Wine's Tahoma. Only the regular face:
// Wine's bold file draws strokes no heavier than the regular ones through
// FreeType (Wine's own renderer makes them bold), so Qt, finding a bold face,
// would show bold captions thin and spaced out; without it Qt emboldens the
// regular face, and bold text looks bold.
const char* const kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

bool HasTahoma() { return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive); }

}  // namespace

bool LoadDialogFonts() {
  static const bool loaded = [] {
    if (HasTahoma()) return true;
    for (const char* file : kTahomaFiles) QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    return HasTahoma();
  }();
  return loaded;
}

QFont DialogFont(const layout::Font& font) {
  QFont result(ToQString(font.face));
  result.setPixelSize(font.height);
  result.setBold(font.bold);
  result.setUnderline(font.underline);
  // Hinting as the layouts were measured: whole pixels, no fractional widths.
  result.setHintingPreference(QFont::PreferFullHinting);
  result.setStyleStrategy(QFont::PreferAntialias);
  return result;
}

}  // namespace vorneka::linuxshell
