// The local wall-clock time on Linux, for the capture's file name.
#pragma once

#include "ports/IClock.h"

namespace vorneka::linuxshell {

class SystemClock final : public IClock {
 public:
  LocalTime Now() const override;
};

}  // namespace vorneka::linuxshell
