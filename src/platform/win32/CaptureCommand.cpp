// See CaptureCommand.h.
#include "platform/win32/CaptureCommand.h"

namespace vorneka::win32 {

UINT CaptureMessage() {
  // The same string gives the same number in every process of the session; the static registers it
  // once per process.
  static const UINT message = RegisterWindowMessageW(L"VornekaCaptureRequest");
  return message;
}

bool AskRunningCopy(CopyRequest request) {
  const DWORD start = GetTickCount();
  for (;;) {
    const HWND overlay = FindWindowW(kOverlayClassName, nullptr);
    if (overlay != nullptr && PostMessageW(overlay, CaptureMessage(), WPARAM(request), 0)) return true;
    // The unsigned subtraction keeps the 5000 ms limit right across a tick-count wraparound; a
    // failed post is retried like a missing window.
    if (GetTickCount() - start > 5000) return false;
    Sleep(20);
  }
}

}  // namespace vorneka::win32
