// A cursor the test places and keys it holds down.
#pragma once

#include <set>

#include "ports/IInput.h"

namespace vorneka {

class FakeInput final : public IInput {
 public:
  Point cursor;
  std::set<int> held;  // virtual-key codes: 16 Shift, 17 Ctrl

  Point CursorPos() override { return cursor; }
  bool KeyDown(int virtualKey) override { return held.count(virtualKey) != 0; }
};

}  // namespace vorneka
