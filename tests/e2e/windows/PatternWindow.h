// A window of the driver's own that covers every monitor (the virtual
// screen) with a known pattern, so that a capture's pixels can be checked one by one. It stays at
// the bottom of the z-order: Wine's notification area and the program's
// overlay lie above it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "Pixels.h"

namespace e2e {

// Every pixel differs from its neighbours in red or green and none is lime
// or red inside the region the tests capture, so a shifted, mirrored or
// colour-swapped picture does not match.
inline std::uint32_t PatternAt(int x, int y) { return MakeRgb((x - 60) & 255, (y - 60) & 255, 96); }

class PatternWindow {
 public:
  PatternWindow();
  ~PatternWindow();
  PatternWindow(const PatternWindow&) = delete;
  PatternWindow& operator=(const PatternWindow&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  int left_;
  int top_;
  int width_;
  int height_;
  std::vector<std::uint32_t> bits_;
};

}  // namespace e2e
