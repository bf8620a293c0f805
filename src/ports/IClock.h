// The local wall-clock time, read once per capture to name the file. An
// interface so tests can fix the moment and check the name exactly.
#pragma once

#include "core/LocalTime.h"

namespace vorneka {

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalTime Now() const = 0;
};

}  // namespace vorneka
