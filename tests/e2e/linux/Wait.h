// Waiting for a condition in end-to-end tests: the program under test runs
// in its own process, so every check polls until the condition holds or a
// deadline passes. Nothing waits a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vorneka::e2e {

// Generous: a sanitized program on a busy two-core machine is slow to start.
inline constexpr std::chrono::milliseconds kTimeout{20000};

// True as soon as condition() holds; false when timeout passes first.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace vorneka::e2e
