// The self-sizing picture control; see ImageControl.h.
#include "core/ImageControl.h"

namespace vorneka {

// Setting the same pointer again does nothing. A null picture shrinks the control to 0 x 0 at its
// current position, and any other picture gives the control that picture's size.
void TImage::SetPicture(const Image* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  const int w = picture ? picture->Width() : 0;
  const int h = picture ? picture->Height() : 0;
  Invalidate();
  SetBounds({Left(), Top(), w, h});
}

void TImage::Paint(ICanvas& canvas) const {
  if (picture_) canvas.DrawPicture({Left(), Top()}, *picture_);
}

}  // namespace vorneka
