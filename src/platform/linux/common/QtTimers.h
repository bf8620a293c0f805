// The form's timers on Linux: Qt timers on the user-interface thread. Only
// running timers wake the program; when no capture is under way none runs.
#pragma once

#include <QTimer>

#include <map>
#include <memory>

#include "ports/ITimers.h"
#include "platform/linux/common/ErrorBox.h"

namespace vorneka::x11 {

class QtTimers final : public ITimers {
 public:
  explicit QtTimers(const ErrorBox& errors) : errors_(errors) {}
  ~QtTimers() override;

  void Start(int id, int intervalMs, std::function<void()> onTimer) override;
  void Stop(int id) override;

  bool AnyRunning() const;

 private:
  const ErrorBox& errors_;
  struct Entry {
    std::unique_ptr<QTimer> timer;
    std::function<void()> onTimer;
  };
  // Kept once made, so that a tick may stop or restart its own timer.
  std::map<int, Entry> timers_;
};

}  // namespace vorneka::x11
