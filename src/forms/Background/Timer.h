// A timer component: an interval, an Enabled switch and a tick handler. The
// shell's ITimers runs it; the overlay's fade-in and its pen-and-eraser
// tick are timers.
#pragma once

#include <functional>

#include "ports/ITimers.h"

namespace vorneka {

class TTimer {
 public:
  TTimer(ITimers& timers, int id, int interval, std::function<void()> onTimer)
      : timers_(timers), id_(id), interval_(interval), onTimer_(std::move(onTimer)) {}
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  int Id() const { return id_; }
  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  // Starts or stops the ticks; setting the value it already has does nothing.
  void SetEnabled(bool enabled);

 private:
  ITimers& timers_;
  int id_;
  int interval_;
  std::function<void()> onTimer_;
  bool enabled_ = false;
};

}  // namespace vorneka
