// Region selection: the press anchors the frame, moves stretch it, and a
// release large enough fixes it, normalised and moved out at the screen's
// edges, with the drawing surface laid one pixel inside it.
#include "forms/Background/TForm_Background.h"

#include "core/HotKey.h"

#include <algorithm>

namespace vorneka {

namespace {

// A side that touches the screen's edge moves one pixel beyond it, so its
// frame line lies off-screen and the surface reaches the edge.
void MoveOutAtScreenEdges(int& start, int& size, int screenSize) {
  if (start == 0 && size == screenSize) {
    start = -1;
    size += 2;
    return;
  }
  if (start == 0) {
    start = -1;
    size += 1;
  }
  if (start + size == screenSize) size += 1;
}

bool TooSmall(int size) { return size >= -1 && size <= 1; }

}  // namespace

Rect TForm_Background::DragArea() const {
  return monitors_.empty() ? Rect{0, 0, bounds_.width, bounds_.height} : DragMonitor().bounds;
}

const Monitor& TForm_Background::DragMonitor() const {
  return monitors_[std::size_t(std::min(dragMonitor_, int(monitors_.size()) - 1))];
}

void TForm_Background::FormMouseDown(TMouseButton button, TShiftState) {
  if (button != TMouseButton::mbLeft || Shape_Sreen.Tag() != 0) return;
  Image_FormHint.Hide();
  Cursor = services_.input.CursorPos();
  dragMonitor_ = std::max(MonitorAt(monitors_, Cursor), 0);
  Shape_Sreen.SetLeft(Cursor.x);
  Shape_Sreen.SetTop(Cursor.y);
  Shape_Sreen.Show();
  Repaint();
}

void TForm_Background::FormMouseMove(TShiftState shift) {
  if (Shape_Sreen.Tag() == 1) return;
  Cursor = services_.input.CursorPos();
  if (shift & ssLeft) {
    // Over every monitor the selection stays on the one it started on.
    const Point end = allMonitors_ ? ClampInto(DragArea(), Cursor) : Cursor;
    Shape_Sreen.SetWidth(end.x - Shape_Sreen.Left() + 1);
    Shape_Sreen.SetHeight(end.y - Shape_Sreen.Top() + 1);
  }
  ChangeLinesAndCoordinates(Cursor);
}

void TForm_Background::FormMouseUp(TMouseButton button, TShiftState) {
  if (button != TMouseButton::mbLeft) return;
  // A release on a fixed selection would only repaint it, wiping the strokes.
  if (Shape_Sreen.Tag() != 0) return;
  int left = Shape_Sreen.Left(), top = Shape_Sreen.Top();
  int width = Shape_Sreen.Width(), height = Shape_Sreen.Height();
  if (TooSmall(width) || TooSmall(height)) return;
  Shape_Sreen.SetTag(1);
  if (width < -1) {
    width = -width;
    left -= width;
  }
  if (height < -1) {
    height = -height;
    top -= height;
  }
  // The edges are the monitor's the drag started on.
  const Rect area = allMonitors_ ? DragArea() : Rect{0, 0, bounds_.width, bounds_.height};
  left -= area.left;
  top -= area.top;
  MoveOutAtScreenEdges(left, width, area.width);
  MoveOutAtScreenEdges(top, height, area.height);
  left += area.left;
  top += area.top;
  Shape_Sreen.SetBounds({left, top, width, height});
  ShowHideLinesAndCoordinates(false);
  // The eraser's marker works on the selection: at its monitor's scale.
  if (!monitors_.empty()) TakeScale(DragMonitor().dpi);
  PaintBox.SetBounds({left + 1, top + 1, width - 2, height - 2});
  PaintBox.Show();
  Repaint();
  services_.hotKeys.Register(kConfirmHotKeyId, 0, kVkReturn);
  Timer_Drawing.SetEnabled(true);
}

}  // namespace vorneka
