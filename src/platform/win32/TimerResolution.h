// The system timer's resolution raised to 1 ms while the overlay is shown.
// Windows ticks every 15.6 ms by default: the fade's and the pen's 10 ms
// timers would fire at that tick, the fade taking about 235 ms instead of
// 150. Raised only while shown and given back when the overlay hides, as
// a finer tick costs the whole machine power.
#pragma once

#include <windows.h>

namespace vorneka::win32 {

class TimerResolution {
 public:
  // timeBeginPeriod and timeEndPeriod; a test passes its own.
  using PeriodFunction = UINT(WINAPI*)(UINT);

  // Without functions, winmm's, loaded from System32 at the first Raise
  // (winmm is not a DLL the system protects from a planted copy, so it is
  // not imported).
  TimerResolution() = default;
  TimerResolution(PeriodFunction begin, PeriodFunction end) : begin_(begin), end_(end), loaded_(true) {}
  ~TimerResolution() { Restore(); }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

  // 1 ms from now on; a second Raise changes nothing.
  void Raise();
  // The system's own resolution again, once per Raise that took effect.
  void Restore();
  bool Raised() const { return raised_; }

 private:
  PeriodFunction begin_ = nullptr;
  PeriodFunction end_ = nullptr;
  bool loaded_ = false;
  bool raised_ = false;
};

}  // namespace vorneka::win32
