// The settings dialog's hot-key field: one Latin capital chosen by its key.
// Every key press goes to the owner (the form's key-down handler) with the
// key's Windows virtual-key code: a letter key gives its Latin letter from
// the keyboard map (with a Russian layout the key at P's place still gives
// 'P'), other keys give 0. Nothing else can put text in: no context menu,
// no paste (keys, middle button), no drops, no input method.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

#include "forms/Background/Mouse.h"

namespace vorneka::linuxshell {

class HotKeyEdit final : public QLineEdit {
 public:
  // virtualKey(keycode): the letter's code (65-90) for an X keycode, else 0.
  using KeyMap = std::function<int(unsigned keycode)>;
  using KeyDown = std::function<void(std::uint16_t virtualKey, TShiftState shift)>;

  HotKeyEdit(QWidget* parent, KeyMap keyMap);
  void OnKeyDown(KeyDown keyDown) { keyDown_ = std::move(keyDown); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  KeyMap keyMap_;
  KeyDown keyDown_;
};

}  // namespace vorneka::linuxshell
