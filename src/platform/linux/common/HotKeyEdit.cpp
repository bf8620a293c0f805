// See HotKeyEdit.h.
#include "platform/linux/common/HotKeyEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vorneka::linuxshell {

HotKeyEdit::HotKeyEdit(QWidget* parent, KeyMap keyMap) : QLineEdit(parent), keyMap_(std::move(keyMap)) {
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setDragEnabled(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
  // Enter goes on to the dialog (its default button), as on Windows, where
  // the dialog sees Enter before the field does. Tab never arrives here.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  event->accept();
  const Qt::KeyboardModifiers held = event->modifiers();
  TShiftState shift = 0;
  if (held & Qt::ShiftModifier) shift |= ssShift;
  if (held & Qt::ControlModifier) shift |= ssCtrl;
  if (held & Qt::AltModifier) shift |= ssAlt;
  // On X11 the native scan code is the key's keycode.
  const int letter = keyMap_ ? keyMap_(event->nativeScanCode()) : 0;
  if (keyDown_) keyDown_(std::uint16_t(letter), shift);
}

void HotKeyEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) return;  // X's selection paste
  QLineEdit::mousePressEvent(event);
}

void HotKeyEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) return;
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace vorneka::linuxshell
