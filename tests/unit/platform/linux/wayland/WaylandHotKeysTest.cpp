// The Wayland back end's hot keys: a key the overlay receives reaches the
// handler from the event loop, after the running code has returned, and
// never after the hot keys are gone.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

#include "core/HotKey.h"
#include "platform/linux/wayland/WaylandHotKeys.h"
#include "unit/platform/linux/RecordingFormEvents.h"

namespace vorneka::linuxshell {
namespace {

class WaylandHotKeysTest : public testing::Test {
 protected:
  int argc_ = 1;
  char name_[5] = "test";
  char* argv_[1] = {name_};
  QCoreApplication app_{argc_, argv_};
};

TEST_F(WaylandHotKeysTest, ARegisteredKeyReachesTheHandlerOnceTheRunningCodeReturns) {
  RecordingFormEvents events;
  WaylandHotKeys keys(events);
  const std::vector<int>& delivered = events.hotKeys;
  ASSERT_TRUE(keys.Register(kCancelHotKeyId, 0, kVkEscape));

  EXPECT_TRUE(keys.Press(0, kVkEscape));
  EXPECT_FALSE(keys.Press(2, kVkEscape)) << "another combination is no hot key";
  EXPECT_TRUE(delivered.empty()) << "delivered from the event loop, not from within Press";
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, std::vector<int>{kCancelHotKeyId});
}

TEST_F(WaylandHotKeysTest, APressPostedBeforeTheHotKeysAreGoneIsDropped) {
  // The overlay posts Esc as it closes; the program may end before the
  // loop runs again.
  RecordingFormEvents events;
  auto keys = std::make_unique<WaylandHotKeys>(events);
  keys->PostHotKey(kCancelHotKeyId);
  keys.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(events.hotKeys.empty());
}

}  // namespace
}  // namespace vorneka::linuxshell
