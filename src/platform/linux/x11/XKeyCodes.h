// Which physical keys a Windows virtual-key code names on this X server. The
// settings hold the capture key as a virtual-key code (65-90 for A-Z), and
// a Windows hot key on a letter keeps working whatever keyboard layout is
// active; X grabs keys by keycode, so the letter is looked up in the whole
// keymap (every group), falling back to its place on a QWERTY keyboard when
// no layout of the server has the Latin letter.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace vorneka::x11 {

// The keycodes of the key(s) that produce virtualKey; empty for codes this
// program never registers (anything but letters, digits, F1-F24, Space,
// Esc and Enter).
std::vector<KeyCode> KeyCodesForVirtualKey(Display* display, int virtualKey);

// The virtual-key code of a key symbol (the reverse of the above); 0 for
// symbols outside that set.
int VirtualKeyForKeySym(KeySym sym);

// The X modifier mask for a hot-key modifier code (bits 1 Alt, 2 Ctrl,
// 4 Shift, 8 Windows key); other bits are ignored.
unsigned ModifierMaskForHotKeyCode(int modifiers);

// The Latin letter ('A'-'Z') printed on the key keycode, whatever layout is
// active, as Windows' virtual-key codes name letter keys: the letter of the
// active group when it is Latin, else of the first group with a Latin
// letter on that key, else the key's place on a US keyboard; 0 for keys
// that are not letter keys.
int LatinLetterForKeyCode(Display* display, unsigned keycode);

// The modifier bit that Num Lock sets on this server (0 if none).
unsigned NumLockMask(Display* display);

}  // namespace vorneka::x11
