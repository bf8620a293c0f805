// See QtClipboard.h.
#include "platform/linux/common/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>

#include "core/Error.h"

namespace vorneka::linuxshell {

// Only the two offered types are encoded, and each one's bytes are cached in its own member. A
// failed encode leaves that cache empty, so the next request for the format tries again.
QByteArray EncodedPicture::Bytes(const QString& mimeType) const {
  const bool png = mimeType == QLatin1String("image/png");
  if (!png && mimeType != QLatin1String("image/bmp")) return {};
  QByteArray& bytes = png ? png_ : bmp_;
  if (bytes.isEmpty()) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "bmp");
    // Counted before writing, so a failed attempt counts too.
    ++encodes_;
    if (!writer.write(picture_)) return {};
    bytes = std::move(encoded);
  }
  return bytes;
}

void QtClipboard::SetImage(const Image& picture) {
  // Colours are the low 24 bits; Qt's RGB32 ignores the top byte the same way.
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  // A QImage is also null for a zero width or height, so an empty picture is refused here along
  // with a failed allocation.
  if (image.isNull()) throw Error(u"Out of system resources");
  for (int y = 0; y < picture.Height(); ++y) {
    std::copy(picture.Row(y), picture.Row(y) + picture.Width(), reinterpret_cast<Pixel*>(image.scanLine(y)));
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setMimeData(new PictureOffer(std::move(image)), QClipboard::Clipboard);  // the clipboard owns it
  // If the clipboard could not be taken, this process does not own it, and the capture reports an
  // error instead of silently offering nothing.
  if (!clipboard->ownsClipboard()) throw Error(u"Cannot open clipboard");
}

}  // namespace vorneka::linuxshell
