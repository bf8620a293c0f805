// `vorneka.exe --capture` between copies of the program in one logon: the
// copy that starts while another runs posts this message to the running
// copy's overlay window (found by its class), whose window procedure arms
// the form; a copy started with --capture posts it to its own window.
#pragma once

#include <windows.h>

namespace vorneka::win32 {

// The overlay window's class, by which a later copy finds it.
inline constexpr wchar_t kOverlayClassName[] = L"VornekaOverlay";

// The message that arms the overlay: the same number in every process of
// the logon.
UINT CaptureMessage();

// Posts the capture message to the running copy's overlay window, waiting
// up to 5 s for that window to exist (the running copy may still be
// starting). False when no such window appeared.
bool AskRunningCopyToArm();

}  // namespace vorneka::win32
