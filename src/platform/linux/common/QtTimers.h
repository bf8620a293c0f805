// The form's timers on Linux: Qt timers on the user-interface thread. Only
// running timers wake the program; when no capture is under way none runs.
// Ticks that fell due while the thread was busy (putting a large frame on
// screen without a compositing manager takes longer than a 10 ms tick) are
// made up at the next one, up to kMaxTicks at once, so the fade keeps its
// 150 ms whatever each of its steps costs to show. They are counted from the
// start, so the parts of an interval a late tick overran are made up too.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "ports/ITimers.h"
#include "platform/linux/common/FormEvents.h"

namespace vorneka::linuxshell {

class QtTimers final : public ITimers {
 public:
  // lead, where given: how long a tick's effect takes to reach the screen,
  // in ms (the overlay's last whole-frame put): ticks fall due earlier by
  // it (see Tick), so that the fade's last step is on screen by its 150 ms
  // rather than one put after.
  // events: where the handlers run.
  explicit QtTimers(IFormEvents& events, std::function<qint64()> lead = {})
      : events_(events), lead_(std::move(lead)) {}
  ~QtTimers() override;

  void Start(int id, int intervalMs, std::function<void()> onTimer) override;
  void Stop(int id) override;

  bool AnyRunning() const;

 private:
  IFormEvents& events_;
  const std::function<qint64()> lead_;
  static constexpr qint64 kMaxTicks = 5;
  struct Entry {
    std::unique_ptr<QTimer> timer;
    std::function<void()> onTimer;
    qint64 intervalMs = 1;
    QElapsedTimer sinceStart;
    qint64 ticked = 0;        // ticks handled since the start
    unsigned starts = 0;      // tells a tick that its handler restarted the timer
  };
  void Tick(int id);
  // Kept once made, so that a tick may stop or restart its own timer.
  std::map<int, Entry> timers_;
};

}  // namespace vorneka::linuxshell
