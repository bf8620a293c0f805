// The shell's timers: ticks that fell due while the thread was busy are made
// up, and a lead (how long a tick's effect takes to show) makes them due
// earlier, by two of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/linux/common/QtTimers.h"
#include "unit/platform/linux/RecordingFormEvents.h"

namespace vorneka::linuxshell {
namespace {

// The handler calls of the first tick of a 10 ms timer.
int FirstTickCalls(QtTimers& timers) {
  int calls = 0;
  bool ticked = false;
  timers.Start(1, 10, [&] {
    ++calls;
    ticked = true;
  });
  QElapsedTimer waited;
  waited.start();
  while (!ticked && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  // The rest of that tick's calls ran in the same handler.
  timers.Stop(1);
  return calls;
}

TEST(QtTimers, ALeadMakesTicksDueTwoOfItEarlier) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  RecordingFormEvents events;
  QtTimers timers(events);
  QtTimers ledTimers(events, [] { return qint64(10); });

  // At the first tick (10 ms or later) one is due; a lead of 10 ms makes
  // that 10 + 2 * 10 ms: three.
  const int plain = FirstTickCalls(timers);
  EXPECT_GE(plain, 1);
  const int led = FirstTickCalls(ledTimers);
  EXPECT_GE(led, 3);
  EXPECT_FALSE(ledTimers.AnyRunning());
}

}  // namespace
}  // namespace vorneka::linuxshell
