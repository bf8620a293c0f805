// A capture played as a user plays it: the program over the known pattern
// (and, when asked, under a compositing manager) on a display of their own,
// and the user's steps: Ctrl+P, a drag, strokes, Enter. Each step waits
// until the screen shows that the program handled the step before, because
// the program reads the cursor when it handles an event, not when the event
// was made. A step that does not come about throws StepFailed, saying what
// the screen showed instead. The end-to-end tests and scripts/demo use it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/ProgramUnderTest.h"

namespace vorneka::e2e {

class StepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CaptureScene {
 public:
  // programFolder: where the program's copy runs (and its settings and
  // screenshots go); a fresh temporary folder when empty. depth: the
  // screen's bits a pixel (16 keeps 5 or 6 bits a channel, so the looks
  // are compared with tolerances). monitors: RandR monitors the screen is
  // split into, the screen their bounding box (from the root's origin); by
  // default one 1920 x 1080 monitor. The primary is 1920 x 1080 wherever it
  // lies; the hint comes on it, so the pointer must be on it at arming.
  explicit CaptureScene(bool compositor, const std::filesystem::path& programFolder = {}, int depth = 24,
                        const std::vector<Desktop::Monitor>& monitors = {});

  VirtualDisplay& Display() { return display_; }
  Desktop& Screen() { return desktop_; }
  ProgramUnderTest& Program() { return program_; }

  // Ends the compositing manager (as a crash or the user's toggle does) and
  // waits until it has given up its selection.
  void StopCompositor();

  // Starts the program and waits until it holds its capture hot key.
  ChildProcess& Start();

  // Ctrl+P, and the overlay is up at its full opacity. Pressed again while
  // nothing shows: a program just started may not hold its hot key yet.
  void Arm();
  // Presses at from, moves through to and releases. The guide lines must be
  // on (the default): they show where the program saw the cursor.
  // monitorLeft: the left edge of the monitor under `to`, where the row's
  // read-out sits; frameRight: the column of the frame's right edge while
  // the cursor is at `to`, when the frame stops short of the cursor.
  void Drag(Point from, Point to, int monitorLeft = 0, std::optional<int> frameRight = std::nullopt);
  // Holds Ctrl until the eraser's marker shows around the cursor (so the
  // pen's ticks run and start from there), then holds Shift while the
  // cursor visits the points, each turning red once drawn to.
  void Draw(Point cursor, const std::vector<Point>& points);
  // Enter: returns the file written into saveFolder (by default the
  // program's own), once the overlay has gone.
  std::filesystem::path Confirm(const std::filesystem::path& saveFolder = {});

  // Waits until the pixel at `at` has the look; throws StepFailed if not.
  void WaitFor(Point at, const std::function<bool(Pixel)>& look, const char* what);

 private:
  VirtualDisplay display_;
  int dimTolerance_;
  int clearTolerance_;
  // Where the hint's panel shows and a point nothing of a capture covers,
  // on the primary monitor, which the program dims first.
  Point hintPanel_;
  Point openScreen_;
  Desktop desktop_;
  ChildProcess pattern_;
  ProgramUnderTest program_;
  std::optional<ChildProcess> compositor_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace vorneka::e2e
