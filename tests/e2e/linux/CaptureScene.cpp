// See CaptureScene.h.
#include "e2e/linux/CaptureScene.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

// On a 1920 x 1080 primary from its top-left corner: a point of the hint
// picture's dark panel, away from its text (the panel, 587 x 293, is
// centred: it spans (666, 393)-(1253, 686)).
constexpr Point kHintPanel{672, 540};
// A point no line, read-out, hint or selection of a capture here covers.
constexpr Point kOpenScreen{1500, 900};

// The primary monitor's top-left corner on the root window.
Point PrimaryCorner(const std::vector<Desktop::Monitor>& monitors) {
  for (const auto& m : monitors)
    if (m.primary) return {m.bounds.left, m.bounds.top};
  return {0, 0};
}

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// The screen that holds every monitor, from the root's origin.
Point ScreenSize(const std::vector<Desktop::Monitor>& monitors) {
  if (monitors.empty()) return {1920, 1080};
  Point size{0, 0};
  for (const auto& m : monitors) size = {std::max(size.x, m.bounds.Right()), std::max(size.y, m.bounds.Bottom())};
  return size;
}

}  // namespace

CaptureScene::CaptureScene(bool compositor, const std::filesystem::path& programFolder, int depth,
                           const std::vector<Desktop::Monitor>& monitors)
    : display_(ScreenSize(monitors).x, ScreenSize(monitors).y, depth),
      dimTolerance_(depth < 24 ? 12 : 3),
      clearTolerance_(depth < 24 ? 5 : 0),
      hintPanel_(Plus(kHintPanel, PrimaryCorner(monitors))),
      openScreen_(Plus(kOpenScreen, PrimaryCorner(monitors))),
      desktop_(display_),
      pattern_({VORNEKA_PATTERN_WINDOW}, {"DISPLAY=" + display_.Name()}),
      program_(display_, programFolder) {
  if (!monitors.empty() && !desktop_.SetMonitors(monitors)) throw StepFailed("the monitors were not set");
  if (!WaitUntil([&] {
        return Clear(desktop_.PixelAt(7, 9), 7, 9, clearTolerance_) &&
               Clear(desktop_.PixelAt(1900, 1000), 1900, 1000, clearTolerance_);
      })) {
    throw StepFailed("the pattern window did not appear");
  }
  if (compositor) {
    compositor_.emplace(std::vector<std::string>{"xcompmgr"}, std::vector<std::string>{"DISPLAY=" + display_.Name()});
    const Atom owner = XInternAtom(desktop_.Get(), "_NET_WM_CM_S0", False);
    if (!WaitUntil([&] { return XGetSelectionOwner(desktop_.Get(), owner) != None; })) {
      throw StepFailed("xcompmgr did not start");
    }
  }
}

void CaptureScene::StopCompositor() {
  compositor_.reset();
  const Atom owner = XInternAtom(desktop_.Get(), "_NET_WM_CM_S0", False);
  if (!WaitUntil([&] { return XGetSelectionOwner(desktop_.Get(), owner) == None; })) {
    throw StepFailed("xcompmgr did not stop");
  }
}

ChildProcess& CaptureScene::Start() {
  process_ = program_.StartAndWaitReady(desktop_);
  if (!process_->Running()) throw StepFailed("the program ended at start:\n" + program_.Log());
  return *process_;
}

void CaptureScene::WaitFor(Point at, const std::function<bool(Pixel)>& look, const char* what) {
  Pixel seen = 0;
  if (WaitUntil([&] { return look(seen = desktop_.PixelAt(at.x, at.y)); })) return;
  std::ostringstream message;
  message << what << ": pixel (" << at.x << ", " << at.y << ") stayed " << std::hex << ColourOf(seen) << "\n"
          << program_.Log();
  throw StepFailed(message.str());
}

void CaptureScene::Arm() {
  const auto dimmed = [&](Pixel p) { return Dimmed(p, openScreen_.x, openScreen_.y, dimTolerance_); };
  for (int attempt = 0; attempt < 4; ++attempt) {
    desktop_.Tap({XK_Control_L, XK_p});
    if (WaitUntil([&] { return dimmed(desktop_.PixelAt(openScreen_.x, openScreen_.y)); },
                  std::chrono::milliseconds(3000))) {
      return;
    }
  }
  WaitFor(openScreen_, dimmed, "Ctrl+P dims the screen");
}

void CaptureScene::Drag(Point from, Point to, int monitorLeft, std::optional<int> frameRight) {
  desktop_.MoveTo(from.x, from.y);
  WaitFor({from.x, 1000}, Whitish, "the vertical guide line follows the cursor");
  const auto panelDimmed = [&](Pixel p) { return Dimmed(p, hintPanel_.x, hintPanel_.y, dimTolerance_); };
  if (panelDimmed(desktop_.PixelAt(hintPanel_.x, hintPanel_.y))) {
    throw StepFailed("the hint picture should cover its panel");
  }
  desktop_.Button(1, true);
  WaitFor(hintPanel_, panelDimmed, "the press hides the hint");
  desktop_.MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
  desktop_.MoveTo(to.x, to.y);
  WaitFor({frameRight.value_or(to.x), std::min(to.y, display_.Height() - 2)}, Reddish,
          "the frame's right edge reaches the cursor");
  // The read-out of the row sits at the left edge, its box's bottom 5
  // pixels above the cursor's row; a point of its black margin (blue 60 in
  // the pattern: about 25 under the black box, 60 or more without it):
  const Point readout{monitorLeft + 7, to.y - 24};
  // Waited for: the window puts the changed parts one after another, and a
  // read may come between the frame's edge and the read-out box.
  WaitFor(readout, [](Pixel p) { return BlueOf(p) < 40; }, "the read-out box is there");
  desktop_.Button(1, false);
  WaitFor(readout, [](Pixel p) { return BlueOf(p) >= 55; }, "the release fixes the selection: read-outs gone");
  // The window under the cut-out repaints itself in its own time; the user
  // confirms what the selection shows.
  const int right = frameRight.value_or(to.x);
  const Point inside{(from.x + right) / 2, (from.y + to.y) / 2};
  if (std::abs(right - from.x) > 2 && std::abs(to.y - from.y) > 2) {
    WaitFor(inside, [&](Pixel p) { return Clear(p, inside.x, inside.y, clearTolerance_); },
            "the selection shows the screen beneath");
  }
}

void CaptureScene::Draw(Point cursor, const std::vector<Point>& points) {
  const Point marker{cursor.x - 12, cursor.y - 5};  // the white square's left side
  desktop_.Key(XK_Control_L, true);
  WaitFor(marker, Whitish, "Ctrl shows the eraser's marker");
  desktop_.Key(XK_Control_L, false);
  WaitFor(marker, [](Pixel p) { return !Whitish(p); }, "the marker goes with Ctrl");
  desktop_.Key(XK_Shift_L, true);
  for (const Point p : points) {
    desktop_.MoveTo(p.x, p.y);
    WaitFor(p, Reddish, "the pen draws to the cursor");
  }
  desktop_.Key(XK_Shift_L, false);
}

std::filesystem::path CaptureScene::Confirm(const std::filesystem::path& saveFolder) {
  desktop_.Tap({XK_Return});
  std::filesystem::path file;
  if (!WaitUntil([&] {
        const auto files = program_.Screenshots(saveFolder);
        if (files.size() == 1) file = files.front();
        return !file.empty();
      })) {
    throw StepFailed("Enter writes no file:\n" + program_.Log());
  }
  WaitFor(openScreen_, [&](Pixel p) { return Clear(p, openScreen_.x, openScreen_.y, clearTolerance_); },
          "the overlay closes");
  return file;
}

}  // namespace vorneka::e2e
