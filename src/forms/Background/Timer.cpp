// The timer component; see Timer.h.
#include "forms/Background/Timer.h"

namespace vorneka {

TTimer::~TTimer() {
  if (enabled_) timers_.Stop(id_);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled)
    timers_.Start(id_, interval_, onTimer_);
  else
    timers_.Stop(id_);
}

}  // namespace vorneka
