// See QtTextRenderer.h.
#include "platform/linux/common/QtTextRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/linux/common/DialogFonts.h"
#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

QtTextRenderer::QtTextRenderer() = default;
QtTextRenderer::~QtTextRenderer() = default;

// Fonts are cached by name, height and boldness for the renderer's life. Each distinct request
// builds one QFont, and the reference returned stays valid.
const QFont& QtTextRenderer::QtFont(const Font& font) {
  // operator[] inserts an empty slot on the first request, and the check below fills it.
  auto& slot = fonts_[{font.name, font.height, font.bold}];
  if (!slot) {
    // The same Tahoma as the dialogs', whichever is needed first.
    LoadDialogFonts();
    slot = std::make_unique<QFont>(ToQString(font.name));
    // Fallback order: the asked family, then DejaVu Sans, then the generic sans-serif.
    slot->setFamilies({ToQString(font.name), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    slot->setPixelSize(font.height);  // the em, as the character height is
    slot->setBold(font.bold);
    slot->setHintingPreference(QFont::PreferFullHinting);
  }
  return *slot;
}

int QtTextRenderer::TextWidth(std::u16string_view text, const Font& font) {
  return QFontMetrics(QtFont(font)).horizontalAdvance(ToQString(text));
}

// Ascent plus descent, without leading: the same line that DrawText places below its origin.
int QtTextRenderer::TextHeight(const Font& font) {
  const QFontMetrics metrics(QtFont(font));
  return metrics.ascent() + metrics.descent();
}

void QtTextRenderer::DrawText(const ImageView& target, const Rect& clip, Point origin, std::u16string_view text,
                              const Font& font, Pixel colour) {
  if (target.Empty() || clip.Empty()) return;
  // The frame's opaque 0xFFRRGGBB pixels are Qt's RGB32, which keeps every
  // pixel it draws opaque.
  QImage image(reinterpret_cast<uchar*>(target.pixels), target.width, target.height, qsizetype(target.stride) * 4,
               QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setClipRect(QRect(clip.left, clip.top, clip.width, clip.height));
  painter.setFont(QtFont(font));
  painter.setPen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  // origin is the text's top-left, but drawText takes the baseline. For example, origin.y 10 with
  // ascent 12 draws at baseline 22.
  painter.drawText(QPoint(origin.x, origin.y + QFontMetrics(QtFont(font)).ascent()), ToQString(text));
}

}  // namespace vorneka::linuxshell
