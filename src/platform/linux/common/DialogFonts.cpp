// See DialogFonts.h.
#include "platform/linux/common/DialogFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

namespace {

// Only the regular face: Wine's bold file draws strokes no heavier than the
// regular ones through FreeType (Wine's own renderer makes them bold), so
// Qt, finding a bold face, would show bold captions thin and spaced out;
// without it Qt emboldens the regular face, and bold text looks bold.
const char* const kWineTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

bool HasTahoma() { return QFontDatabase::hasFamily(QStringLiteral("Tahoma")); }

}  // namespace

std::span<const char* const> WineTahomaFiles() { return kWineTahomaFiles; }

bool LoadDialogFonts(std::span<const char* const> files) {
  static const bool loaded = [files] {
    if (HasTahoma()) return true;
    for (const char* file : files) QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    return HasTahoma();
  }();
  return loaded;
}

QString DialogFamily(const layout::Font& font) {
  LoadDialogFonts();
  const QString face = ToQString(font.face);
  return QFontDatabase::hasFamily(face) ? face : QGuiApplication::font().family();
}

QFont DialogFont(const layout::Font& font) {
  QFont result(DialogFamily(font));
  result.setPixelSize(font.height);
  result.setBold(font.bold);
  result.setUnderline(font.underline);
  // Hinting as the layouts were measured: whole pixels, no fractional widths.
  result.setHintingPreference(QFont::PreferFullHinting);
  result.setStyleStrategy(QFont::PreferAntialias);
  return result;
}

}  // namespace vorneka::linuxshell
