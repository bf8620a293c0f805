// Periodic timers on the user-interface thread; the overlay's fade-in and its
// pen-and-eraser tick run on them.
#pragma once

#include <functional>

namespace vorneka {

class ITimers {
 public:
  virtual ~ITimers() = default;

  // Calls onTimer every intervalMs milliseconds, between other messages of
  // the user-interface thread, until Stop(id). Starting a live id restarts it.
  virtual void Start(int id, int intervalMs, std::function<void()> onTimer) = 0;

  // Stops id; harmless when it is not running.
  virtual void Stop(int id) = 0;
};

}  // namespace vorneka
