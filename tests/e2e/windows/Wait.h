// Waiting for a condition with a timeout while keeping the driver's own
// windows responsive: the end-to-end tests never sleep for a fixed time.
#pragma once

#include <windows.h>

namespace e2e {

// Pumps the calling thread's messages and tests cond every few milliseconds
// until it holds or timeoutMs has passed; returns whether it held.
template <class Cond>
bool WaitUntil(Cond cond, DWORD timeoutMs = 15000) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (cond()) return true;
    if (GetTickCount64() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace e2e
