// What the driver does as a user and what it looks at: keys and mouse, the
// windows of a process, hot-key probes and Wine's stand-alone notification
// area.
//
// Two ways of input, each where it works under Wine:
// - Keys that must reach a global hot key go in through SendInput from
//   inside Wine: Wine hands X key events to a hot key only while one of its
//   windows has the X keyboard focus.
// - The mouse, and a modifier held while the mouse moves, go in on the X
//   side through xdotool (a Unix program Wine can start; its path in the
//   environment variable VORNEKA_E2E_XDOTOOL). A mouse move injected with
//   SendInput makes Wine warp the X pointer, and Wine then replays late X
//   crossing events with stale positions and copies the X server's
//   modifier state over its own, which loses a Shift held only in Wine.
//   X hands a key to the window under the pointer, so X keys are pressed
//   with the pointer over a Wine window that should have them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Keys through SendInput.
void Key(WORD vk, bool down);
void Tap(WORD vk);
void Chord(WORD modifier, WORD vk);

// Mouse and keys on the X side. Each returns false when xdotool cannot be
// started or, for a move, when Wine does not see the pointer arrive. Wine
// gives no handle to wait on for a Unix program, so the mouse functions wait
// for the pointer's position and the callers wait for the other effects
// before the next step; otherwise two xdotool runs could overtake each other.
bool MoveMouse(int x, int y);
bool LeftButton(bool down);
bool Click(int x, int y, bool right = false);
bool XKey(const char* keysym, bool down);

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);
// Top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD pid);

// True when nobody holds the hot key mods+vk: registering it succeeds (the
// probe is released again at once).
bool HotKeyFree(UINT mods, UINT vk);

// Wine shows notification-area icons in a window of its own when no X tray
// host runs; the first icon sits in its first slot.
HWND WineTrayWindow();
POINT FirstTrayIconCentre(HWND tray);

// The visible popup menu, if one is open.
HWND OpenMenuWindow();

}  // namespace e2e
