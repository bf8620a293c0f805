// The local wall-clock time from GetLocalTime.
#pragma once

#include "ports/IClock.h"

namespace vorneka::win32 {

class Win32Clock : public IClock {
 public:
  LocalTime Now() const override;
};

}  // namespace vorneka::win32
