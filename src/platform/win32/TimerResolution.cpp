// See TimerResolution.h.
#include "platform/win32/TimerResolution.h"

namespace vorneka::win32 {

namespace {
constexpr UINT kPeriodMs = 1;
constexpr UINT kNoError = 0;  // TIMERR_NOERROR
}  // namespace

void TimerResolution::Raise() {
  if (raised_) return;
  if (!loaded_) {
    loaded_ = true;
    if (HMODULE winmm = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      begin_ = reinterpret_cast<PeriodFunction>(reinterpret_cast<void*>(GetProcAddress(winmm, "timeBeginPeriod")));
      end_ = reinterpret_cast<PeriodFunction>(reinterpret_cast<void*>(GetProcAddress(winmm, "timeEndPeriod")));
    }
  }
  // Without winmm the timers run at the system's tick, as before.
  if (begin_ && end_) raised_ = begin_(kPeriodMs) == kNoError;
}

void TimerResolution::Restore() {
  if (!raised_) return;
  raised_ = false;
  end_(kPeriodMs);
}

}  // namespace vorneka::win32
