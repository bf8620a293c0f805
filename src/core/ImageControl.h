// A picture control (AutoSize): as large as its picture, which it draws with
// the picture's own alpha. The overlay's hint picture is one.
#pragma once

#include "core/Control.h"
#include "core/Image.h"

namespace vorneka {

class TImage final : public TControl {
 public:
  using TControl::TControl;

  // picture must outlive the control; the control takes its size.
  void SetPicture(const Image* picture);
  const Image* Picture() const { return picture_; }

  void Paint(ICanvas& canvas) const override;

 private:
  const Image* picture_ = nullptr;
};

}  // namespace vorneka
