// See CaptureCommand.h.
#include "platform/win32/CaptureCommand.h"

namespace vorneka::win32 {

UINT CaptureMessage() {
  static const UINT message = RegisterWindowMessageW(L"VornekaCaptureRequest");
  return message;
}

bool AskRunningCopyToArm() {
  const DWORD start = GetTickCount();
  for (;;) {
    const HWND overlay = FindWindowW(kOverlayClassName, nullptr);
    if (overlay != nullptr && PostMessageW(overlay, CaptureMessage(), 0, 0)) return true;
    if (GetTickCount() - start > 5000) return false;
    Sleep(20);
  }
}

}  // namespace vorneka::win32
