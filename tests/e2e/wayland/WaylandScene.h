// A capture played on a headless sway as a user plays it there: the program
// over the known pattern as wallpaper, armed by `vorneka --capture` (or a
// sway key binding running it), a drag with the seat's cursor, strokes with
// Shift held, Enter or Esc typed with wtype. Each step waits until the
// screen (grim) shows that the program handled the step before. Points are
// in the output's physical pixels, the program's coordinates; the cursor is
// moved in logical ones.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Image.h"
#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Pattern.h"
#include "e2e/wayland/SwaySession.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {

class WaylandScene {
 public:
  // settings: Settings.ini before the start; configLines: sway's extra lines
  // ("{program}" stands for the program's path).
  WaylandScene(int scale, const std::string& settings, const std::vector<std::string>& configLines = {});

  SwaySession& Session() { return *session_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Program() const { return folder_ / "vorneka"; }
  std::string Log() const;

  // An extra "NAME=value" for the copies started from now on.
  void AddEnvironment(std::string entry) { environment_.push_back(std::move(entry)); }
  // Starts a copy (with arguments); its output goes to the log.
  std::unique_ptr<ChildProcess> StartProgram(const std::vector<std::string>& arguments = {}) const;
  // Starts the program and waits until it listens for --capture.
  void Start();
  ChildProcess& Process() { return *process_; }
  // `vorneka --capture` ends with 0 and the screen dims.
  void Arm();
  void WaitDimmed();
  // layout: the outputs' layout in logical pixels, where there is more
  // than the first output (see SwaySession::Glide).
  void Drag(Point from, Point to, Point layout = {});
  // Holds Shift while the cursor goes from where it is to each point in
  // turn, each stroke turning red.
  void Draw(Point cursor, const std::vector<Point>& points);
  // Enter: the file written, once the overlay has gone (the wallpaper seen
  // again).
  std::filesystem::path Confirm(Pixel (*wallpaper)(int, int) = PatternAt);
  std::vector<std::filesystem::path> Screenshots() const;
  // Waits until the pixel at `at` has the look; throws if it does not come.
  void WaitFor(Point at, const std::function<bool(Pixel, Point)>& look, const char* what);

 private:
  void MoveTo(Point at);

  ScratchFolder programFolder_;
  std::filesystem::path folder_;
  std::unique_ptr<SwaySession> session_;
  std::unique_ptr<ChildProcess> process_;
  std::vector<std::string> environment_{"ASAN_OPTIONS=detect_leaks=0"};  // Qt keeps memory until exit
};

// A point no line, read-out, hint or selection of the captures covers.
inline constexpr Point kOpenScreen{1500, 900};

}  // namespace vorneka::e2e
