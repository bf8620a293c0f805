// The overlay's own window. The form renders every pixel itself into
// TForm_Background::Frame(), a screen-sized image; the window only shows
// that image at one opacity, with every kLime pixel see-through and passing
// the mouse to the window beneath.
#pragma once

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka {

class IOverlayWindow {
 public:
  virtual ~IOverlayWindow() = default;

  // Once, at creation: no border, stays on top of other windows, no taskbar
  // button, pixels of keyColour fully transparent to sight and mouse.
  virtual void Prepare(Pixel keyColour) = 0;

  // Position and size in screen pixels; the window's pixel (x, y) is
  // Frame()'s pixel (x, y).
  virtual void SetBounds(const Rect& bounds) = 0;

  // Opacity of all non-key pixels, 0 (invisible) to 255 (opaque).
  virtual void SetAlpha(int alpha) = 0;

  // Makes the window visible, raised over everything, with the keyboard
  // focus (so a plain Esc reaches TForm_Background::KeyDown when the cancel
  // hot key could not be registered).
  virtual void Show() = 0;

  // Hides the window; the form keeps all its state.
  virtual void Hide() = 0;

  // Frame() changes inside rect (window pixels, within the frame) by the
  // time the running handler returns. Put Frame()'s pixels on the window
  // inside every such rectangle after that (coalescing them is fine). An
  // expose needs only Frame() put back: it never repaints the form.
  virtual void Invalidate(const Rect& rect) = 0;
};

}  // namespace vorneka
