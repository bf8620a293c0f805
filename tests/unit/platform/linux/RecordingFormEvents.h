// An IFormEvents that notes the hot keys and refusals it is told of, for
// the back ends' tests.
#pragma once

#include <vector>

#include "platform/linux/common/FormEvents.h"

namespace vorneka::linuxshell {

class RecordingFormEvents final : public IFormEvents {
 public:
  void MouseDown(Point, TMouseButton, TShiftState) override {}
  void MouseMove(Point, TShiftState) override {}
  void MouseUp(Point, TMouseButton, TShiftState) override {}
  void KeyDown(int virtualKey) override { keys.push_back(virtualKey); }
  void HotKey(int id) override { hotKeys.push_back(id); }
  void Arm() override {}
  void ScreenChanged() override {}
  void ArmingRefused(ArmingRefusal why) override { refusals.push_back(why); }
  const Image& Frame() const override { return frame; }
  void TrayClick() override {}
  void TrayMenu(TrayCommand) override {}
  void Handle(const std::function<void()>& handler) override { handler(); }

  std::vector<int> keys;
  std::vector<int> hotKeys;
  std::vector<ArmingRefusal> refusals;
  Image frame;
};

}  // namespace vorneka::linuxshell
