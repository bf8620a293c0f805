// A graphic control of the overlay: bounds, visibility and Tag, painted by
// its parent through a canvas. The overlay's look rests on one rule: a change
// of bounds or visibility marks the control's old and new area for
// repainting, and setting a value it already has marks nothing. A hidden
// control neither paints nor receives the mouse.
#pragma once

#include "core/Canvas.h"
#include "core/Geometry.h"

namespace vorneka {

// The form that owns the controls and keeps the overlay's pixels.
class IControlParent {
 public:
  virtual ~IControlParent() = default;
  // area (parent pixels) must be repainted: background, then the controls
  // bottom to top. Strokes inside it are wiped.
  virtual void InvalidateRect(const Rect& area) = 0;
  // The paint box's canvas drew strokes inside area: show them as they are.
  virtual void CanvasDrawn(const Rect& area) = 0;
};

class TControl {
 public:
  explicit TControl(IControlParent& parent) : parent_(parent) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  const Rect& BoundsRect() const { return bounds_; }
  bool Visible() const { return visible_; }
  int Tag() const { return tag_; }

  void SetLeft(int v) { SetBounds({v, bounds_.top, bounds_.width, bounds_.height}); }
  void SetTop(int v) { SetBounds({bounds_.left, v, bounds_.width, bounds_.height}); }
  void SetWidth(int v) { SetBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
  void SetHeight(int v) { SetBounds({bounds_.left, bounds_.top, bounds_.width, v}); }
  void SetBounds(const Rect& bounds);
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void SetTag(int tag) { tag_ = tag; }  // not drawn: marks nothing

  // The pixels the control paints and takes the mouse on: its bounds, unless
  // a kind of control says otherwise.
  virtual Rect PaintRect() const { return bounds_; }
  virtual void Paint(ICanvas& canvas) const = 0;
  // True when painting sets every pixel of area to an opaque colour, so
  // nothing beneath needs painting there.
  virtual bool PaintsOver(const Rect&) const { return false; }

 protected:
  // Marks PaintRect() for repainting when the control is visible.
  void Invalidate();
  IControlParent& Parent() { return parent_; }
  // Runs between marking the old and the new area of a bounds change.
  virtual void BoundsChanged() {}

 private:
  IControlParent& parent_;
  Rect bounds_;
  bool visible_ = true;
  int tag_ = 0;
};

}  // namespace vorneka
