// See QtClipboard.h.
#include "platform/x11/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

#include "core/Error.h"

namespace vorneka::x11 {
namespace {

// Encodes on request: most captures are pasted once in one format, and
// encoding a full-screen PNG up front would keep the overlay up longer.
class PictureOffer final : public QMimeData {
 public:
  explicit PictureOffer(QImage picture) : picture_(std::move(picture)) {}

  QStringList formats() const override { return {QStringLiteral("image/png"), QStringLiteral("image/bmp")}; }
  bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType) const override {
    const char* format = mimeType == QLatin1String("image/png")   ? "png"
                         : mimeType == QLatin1String("image/bmp") ? "bmp"
                                                                  : nullptr;
    if (format == nullptr) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture_)) return {};
    return bytes;
  }

 private:
  QImage picture_;
};

}  // namespace

void QtClipboard::SetImage(const Image& picture) {
  // Colours are the low 24 bits; Qt's RGB32 ignores the top byte the same way.
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  if (image.isNull()) throw Error(u"Out of system resources");
  for (int y = 0; y < picture.Height(); ++y) {
    std::copy(picture.Row(y), picture.Row(y) + picture.Width(), reinterpret_cast<Pixel*>(image.scanLine(y)));
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setMimeData(new PictureOffer(std::move(image)), QClipboard::Clipboard);  // the clipboard owns it
  if (!clipboard->ownsClipboard()) throw Error(u"Cannot open clipboard");
}

}  // namespace vorneka::x11
