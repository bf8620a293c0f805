// Window timers of the overlay's window (SetTimer). Their WM_TIMER messages
// arrive between the other messages of the user-interface thread; the
// overlay window hands each one to Fire.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "ports/ITimers.h"

namespace vorneka::win32 {

class Win32Timers : public ITimers {
 public:
  explicit Win32Timers(HWND window) : window_(window) {}
  ~Win32Timers() override;

  void Start(int id, int intervalMs, std::function<void()> onTimer) override;
  void Stop(int id) override;

  // One WM_TIMER of the window; a timer stopped meanwhile is ignored (its
  // message may already be queued).
  void Fire(UINT_PTR id);

 private:
  HWND window_;
  std::map<UINT_PTR, std::function<void()>> running_;
};

}  // namespace vorneka::win32
