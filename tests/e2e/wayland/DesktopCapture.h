// What the suites on real desktops (KWin, GNOME Shell) share: the
// wallpapers, a capture prepared and driven as a user does it, and its
// file checked pixel for pixel. A session type gives MoveTo (logical
// pixels), Button, Key (evdev codes) and Scale.
#pragma once

#include <linux/input-event-codes.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Geometry.h"
#include "core/Image.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"

namespace vorneka::e2e {

// The second monitor's wallpaper: the pattern shifted by half a ramp, so
// none of its pixels equals the first monitor's at the same place.
constexpr int kShift = 64;
inline Pixel SecondPatternAt(int x, int y) { return PatternAt(x + kShift, y + kShift); }

// pattern's pixels over width x height.
Image Picture(Pixel (*pattern)(int, int), int width, int height);
// Pictures side by side, the first on the left.
Image SideBySide(const Image& left, const Image& right);

std::size_t Count(const std::string& text, const std::string& what);

// A capture with BMP files, in folder, with more lines of [Screenshot]
// ("AllMonitors=1\r\n"); and, where record is given, nothing asked of the
// desktop at start (the trigger was asked for before).
void PrepareCapture(const std::filesystem::path& record, const std::filesystem::path& folder,
                    const std::string& more = "");

using WaitForLook = std::function<void(Point, const std::function<bool(Pixel)>&, const char*)>;

// The drag (100, 100) -> (300, 200) in physical pixels on the output whose
// left edge is at left (physical pixels of the layout), and Enter; each
// step waits for the overlay's answer. The pointer moves on the logical
// grid: at scale 2 that is (50, 50) -> (150, 100).
template <class Session>
void DragAndConfirm(const Session& session, int left, const WaitForLook& waitFor) {
  const int s = session.Scale();
  session.MoveTo((left + 100) / s, 100 / s);
  waitFor({left + 100, 1000}, Whitish, "the vertical guide line follows the cursor");
  session.Button(true);
  session.MoveTo((left + 200) / s, 150 / s);
  session.MoveTo((left + 300) / s, 200 / s);
  waitFor({left + 300, 150}, Reddish, "the frame's right edge reaches the cursor");
  session.Button(false);
  waitFor({left + 7, 176}, [](Pixel p) { return BlueOf(p) >= 55; }, "the release fixes the selection");
  session.Key(KEY_ENTER);
}

// From the first of two monitors side by side (its left edge at 0, the
// second's at edge, physical pixels) across that edge: the drag (edge - 220, 500) ->
// (edge + 200, 600), which the overlay keeps on the first (its frame's
// right edge in the first's last column), and Enter. The selection's
// inside is then AcrossTheEdge(edge).
template <class Session>
void DragAcrossTheEdge(const Session& session, int edge, const WaitForLook& waitFor) {
  const int s = session.Scale();
  session.MoveTo((edge - 220) / s, 500 / s);
  waitFor({edge - 220, 1000}, Whitish, "the vertical guide line follows the cursor");
  session.Button(true);
  session.MoveTo((edge - 20) / s, 550 / s);
  session.MoveTo((edge + 200) / s, 600 / s);
  waitFor({edge - 1, 550}, Reddish, "the frame stops at the monitor's edge");
  session.Button(false);
  waitFor({7, 576}, [](Pixel p) { return BlueOf(p) >= 55; }, "the release fixes the selection");
  session.Key(KEY_ENTER);
}
// How many pixels of the layout's area the session shows differ from
// pattern, which is laid out from the output's left edge at left.
template <class Session>
int Altered(const Session& session, const Rect& area, Pixel (*pattern)(int, int), int left = 0) {
  const Image seen = session.Screen(area);
  int count = 0;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      count += ColourOf(seen.At(x, y)) != ColourOf(pattern(area.left + x - left, area.top + y)) ? 1 : 0;
    }
  }
  return count;
}

inline constexpr Rect kInsideTheFrame{101, 101, 199, 99};  // DragAndConfirm's
constexpr Rect AcrossTheEdge(int edge) { return {edge - 219, 501, 219, 99}; }

// The BMP written into folder holds inside (of the monitor whose wallpaper
// is pattern), exactly the pattern there; it is removed once read, so that
// a later capture's is the one found.
void ExpectSelectionFile(const std::filesystem::path& folder, Pixel (*pattern)(int, int), const std::string& log,
                         const Rect& inside = kInsideTheFrame);

}  // namespace vorneka::e2e
