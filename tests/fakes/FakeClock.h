// A clock stopped at a chosen moment, counting how often it is read.
#pragma once

#include "ports/IClock.h"

namespace vorneka {

class FakeClock final : public IClock {
 public:
  explicit FakeClock(LocalTime now) : now(now) {}
  LocalTime Now() const override {
    ++reads;
    return now;
  }

  LocalTime now;
  mutable int reads = 0;
};

}  // namespace vorneka
