// The benchmarks' way of waiting on the program they run in-process: Qt's
// events are handled until done() holds. A safety tick wakes the loop, so a
// step that never comes ends the run after 20 s instead of hanging it.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace vorneka::bench {

inline bool RunUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  QTimer wake;
  wake.start(100);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace vorneka::bench
