// The clipboard on Linux, through Qt: the picture is offered as image/png
// and image/bmp, and stays on offer for as long as the program runs (X keeps
// no clipboard of its own).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>

#include "ports/IClipboard.h"

namespace vorneka::x11 {

class QtClipboard final : public IClipboard {
 public:
  void SetImage(const Image& picture) override;
};

// One capture on offer. Each format is encoded at the first request for it
// (most captures are pasted once in one format, and encoding a full-screen
// PNG up front would keep the overlay up longer) and the same bytes serve
// every later request, and a clipboard manager at exit: a full-screen PNG
// takes about a second at 8K, during which the program would not respond.
class PictureOffer final : public QMimeData {
 public:
  explicit PictureOffer(QImage picture) : picture_(std::move(picture)) {}

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }
  // How many times a format was encoded so far.
  int Encodes() const { return encodes_; }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QImage picture_;
  mutable QByteArray png_, bmp_;
  mutable int encodes_ = 0;
};

}  // namespace vorneka::x11
