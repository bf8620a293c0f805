// See Win32Timers.h.
#include "platform/win32/Win32Timers.h"

namespace vorneka::win32 {

Win32Timers::~Win32Timers() {
  for (const auto& entry : running_) KillTimer(window_, entry.first);
}

void Win32Timers::Start(int id, int intervalMs, std::function<void()> onTimer) {
  const auto key = UINT_PTR(id);
  running_[key] = std::move(onTimer);
  SetTimer(window_, key, UINT(intervalMs), nullptr);  // a live id is restarted
}

void Win32Timers::Stop(int id) {
  const auto key = UINT_PTR(id);
  KillTimer(window_, key);
  running_.erase(key);
}

void Win32Timers::Fire(UINT_PTR id) {
  const auto it = running_.find(id);
  if (it == running_.end()) return;
  // A copy: the handler may stop or restart its own timer.
  const std::function<void()> onTimer = it->second;
  onTimer();
}

}  // namespace vorneka::win32
