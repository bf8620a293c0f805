// `vorneka.exe --capture` (--settings, --about, --quit) between copies of
// the program in one logon: the copy that starts while another runs posts
// this message to the running copy's overlay window (found by its class),
// whose window procedure hands the request to the form; a copy started
// with --capture, --settings or --about posts it to its own window.
#pragma once

#include <windows.h>

namespace vorneka::win32 {

// The overlay window's class, by which a later copy finds it.
inline constexpr wchar_t kOverlayClassName[] = L"VornekaOverlay";

// The message that carries a request: the same number in every process of
// the logon; its WPARAM names the request.
UINT CaptureMessage();

enum class CopyRequest : WPARAM {
  kCapture = 0,  // arm the overlay
  kSettings = 1,
  kAbout = 2,
  kQuit = 3,  // end as the tray's "Выход" does
};

// Posts request to the running copy's overlay window, waiting up to 5 s for
// that window to exist (the running copy may still be starting). False when
// no such window appeared.
bool AskRunningCopy(CopyRequest request);

}  // namespace vorneka::win32
