// The local wall-clock time on Linux, for the capture's file name.
#pragma once

#include "ports/IClock.h"

namespace vorneka::x11 {

class SystemClock final : public IClock {
 public:
  LocalTime Now() const override;
};

}  // namespace vorneka::x11
