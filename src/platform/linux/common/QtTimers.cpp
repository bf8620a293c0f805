// See QtTimers.h.
#include "platform/linux/common/QtTimers.h"

#include <QTimer>

#include <algorithm>

namespace vorneka::linuxshell {

QtTimers::~QtTimers() = default;

void QtTimers::Start(int id, int intervalMs, std::function<void()> onTimer) {
  Entry& entry = timers_[id];
  if (!entry.timer) {
    entry.timer = std::make_unique<QTimer>();
    // Precise: the 10 ms ticks pace the fade and the pen's segments.
    entry.timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(entry.timer.get(), &QTimer::timeout, [this, id] { Tick(id); });
  }
  entry.onTimer = std::move(onTimer);
  entry.intervalMs = std::max(intervalMs, 1);
  entry.sinceStart.start();
  entry.ticked = 0;
  ++entry.starts;
  entry.timer->start(intervalMs);
}

void QtTimers::Tick(int id) {
  Entry& entry = timers_[id];
  // A tick's effect shows one put later, and the next tick comes only after
  // that put: counted two puts early, the last step that can still be shown
  // by its time is the one that ends the fade. Never more than two intervals.
  const qint64 lead = lead_ ? std::clamp(2 * lead_(), qint64(0), 2 * entry.intervalMs) : 0;
  const qint64 due = (entry.sinceStart.elapsed() + lead) / entry.intervalMs;
  const qint64 ticks = std::clamp(due - entry.ticked, qint64(1), kMaxTicks);
  // Beyond kMaxTicks the rest is dropped, not owed.
  entry.ticked = std::max(entry.ticked + ticks, due);
  const unsigned starts = entry.starts;
  for (qint64 i = 0; i < ticks; ++i) {
    if (!entry.timer->isActive() || entry.starts != starts) return;  // stopped or restarted by a tick
    const auto handler = entry.onTimer;  // a copy: the tick may restart its timer
    events_.Handle(handler);
  }
}

void QtTimers::Stop(int id) {
  const auto it = timers_.find(id);
  if (it != timers_.end()) it->second.timer->stop();
}

bool QtTimers::AnyRunning() const {
  for (const auto& [id, entry] : timers_) {
    if (entry.timer->isActive()) return true;
  }
  return false;
}

}  // namespace vorneka::linuxshell
