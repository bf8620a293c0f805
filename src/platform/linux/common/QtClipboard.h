// The clipboard on Linux, through Qt: the picture is offered as image/png
// and image/bmp, and stays on offer for as long as the program runs (X keeps
// no clipboard of its own).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>

#include "ports/IClipboard.h"

namespace vorneka::linuxshell {

class QtClipboard final : public IClipboard {
 public:
  void SetImage(const Image& picture) override;
};

// A captured picture as the clipboard hands it out. Each format is encoded
// at the first request for it (most captures are pasted once in one format,
// and encoding a full-screen PNG up front would keep the overlay up longer)
// and the same bytes serve every later request, and a clipboard manager at
// exit: a full-screen PNG takes about a second at 8K, during which the
// program would not respond.
class EncodedPicture {
 public:
  EncodedPicture() = default;
  explicit EncodedPicture(QImage picture) : picture_(std::move(picture)) {}

  static QStringList Formats() { return {QStringLiteral("image/png"), QStringLiteral("image/bmp")}; }
  // The picture as mimeType ("image/png" or "image/bmp"); empty for any
  // other type, or when it cannot be encoded.
  QByteArray Bytes(const QString& mimeType) const;
  // How many times a format was encoded so far.
  int Encodes() const { return encodes_; }

 private:
  QImage picture_;
  mutable QByteArray png_, bmp_;
  mutable int encodes_ = 0;
};

// The picture on offer to X clients through Qt.
class PictureOffer final : public QMimeData {
 public:
  explicit PictureOffer(QImage picture) : picture_(std::move(picture)) {}

  QStringList formats() const override { return EncodedPicture::Formats(); }
  bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }
  int Encodes() const { return picture_.Encodes(); }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType) const override {
    QByteArray bytes = picture_.Bytes(mimeType);
    return bytes.isEmpty() ? QVariant() : QVariant(std::move(bytes));
  }

 private:
  EncodedPicture picture_;
};

}  // namespace vorneka::linuxshell
