// See Win32Clock.h.
#include "platform/win32/Win32Clock.h"

#include <windows.h>

namespace vorneka::win32 {

LocalTime Win32Clock::Now() const {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  // Milliseconds and weekday are dropped.
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace vorneka::win32
