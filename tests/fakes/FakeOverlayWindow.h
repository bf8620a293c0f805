// The overlay's window and the desktop it covers, reduced to what the form
// told them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fakes/CallLog.h"
#include "ports/IOverlayWindow.h"
#include "ports/IScreen.h"

namespace vorneka {

// Records what the overlay form tells its window: Prepare, Show and Hide go into the shared call
// log so a test can check their order, while the key colour, bounds, opacities and invalidated
// rectangles are kept as plain state to inspect afterwards.
class FakeOverlayWindow final : public IOverlayWindow {
 public:
  explicit FakeOverlayWindow(CallLog& log) : log_(log) {}

  std::optional<Pixel> keyColour;
  Rect bounds;
  std::vector<int> alphas;  // every opacity set, in order
  bool shown = false;
  std::vector<Rect> invalidated;

  void Prepare(Pixel key) override {
    log_.Add("Prepare");
    keyColour = key;
  }
  void SetBounds(const Rect& b) override { bounds = b; }
  void SetAlpha(int alpha) override { alphas.push_back(alpha); }
  void Show() override {
    log_.Add("Show");
    shown = true;
  }
  void Hide() override {
    log_.Add("Hide");
    shown = false;
  }
  void Invalidate(const Rect& rect) override { invalidated.push_back(rect); }

  // Reports the opacity set last, or 255 (fully opaque) when the form never set one.
  int Alpha() const { return alphas.empty() ? 255 : alphas.back(); }

 private:
  CallLog& log_;
};

class FakeScreen final : public IScreen {
 public:
  Rect primary{0, 0, 1920, 1080};
  Pixel workspace = Rgb(171, 171, 171);
  int dpi = 96;
  std::vector<Monitor> monitors;  // empty: the primary alone

  Rect PrimaryScreen() override { return primary; }
  // With no monitors given, falls back to the interface's own default listing rather than
  // returning an empty list.
  std::vector<Monitor> AllMonitors() override { return monitors.empty() ? IScreen::AllMonitors() : monitors; }
  Pixel AppWorkspaceColour() override { return workspace; }
  int Dpi() override { return dpi; }
};

}  // namespace vorneka
