// Timers that tick only when the test says so.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "fakes/CallLog.h"
#include "ports/ITimers.h"

namespace vorneka {

class FakeTimers final : public ITimers {
 public:
  explicit FakeTimers(CallLog& log) : log_(log) {}

  struct Running {
    int interval;
    std::function<void()> onTimer;
  };
  std::map<int, Running> running;

  void Start(int id, int intervalMs, std::function<void()> onTimer) override {
    log_.Add("StartTimer " + std::to_string(id));
    running[id] = {intervalMs, std::move(onTimer)};
  }
  void Stop(int id) override {
    log_.Add("StopTimer " + std::to_string(id));
    running.erase(id);
  }

  bool IsRunning(int id) const { return running.count(id) != 0; }
  int IntervalOf(int id) const { return running.at(id).interval; }

  // One tick of id; false (and nothing happens) when it is not running.
  bool Fire(int id) {
    auto it = running.find(id);
    if (it == running.end()) return false;
    auto onTimer = it->second.onTimer;  // the tick may stop the timer
    onTimer();
    return true;
  }

 private:
  CallLog& log_;
};

}  // namespace vorneka
