// The overlay form on a faked 1920 x 1080 desktop, created as at start-up,
// with the gestures a user makes: arm, move, press, drag, hold keys, let the
// timers tick, press Esc or Enter.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "fakes/FakeBackgroundPlatform.h"
#include "forms/Background/TForm_Background.h"

namespace vorneka {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

constexpr Pixel kGrey = Rgb(171, 171, 171);
constexpr int kShift = 16, kCtrl = 17;

inline TSettings DefaultSettings() {
  TSettings s;
  s.HotKey1 = 2;
  s.HotKey2 = 80;
  s.SaveFile = true;
  s.SaveClipBoard = true;
  s.FormHint = true;
  s.SavePath = u"/shots/";
  s.SaveFormat = 1;
  s.ShowLine = true;
  return s;
}

struct Overlay {
  FakeBackgroundPlatform p;
  TSettings settings;
  TForm_Background form{settings, p.Services()};

  explicit Overlay(TSettings file = DefaultSettings()) {
    p.settingsFile.content = std::move(file);
    form.FormCreate();
  }

  const Image& Frame() const { return form.Frame(); }
  Pixel At(int x, int y) const { return form.Frame().At(x, y); }

  void Arm() { form.Arm(); }
  void Move(Point to, TShiftState shift = 0) {
    p.input.cursor = to;
    form.MouseMove(to, shift);
  }
  void Press(Point at, TMouseButton button = TMouseButton::mbLeft) {
    p.input.cursor = at;
    form.MouseDown(at, button, button == TMouseButton::mbLeft ? ssLeft : 0);
  }
  void Release(Point at, TMouseButton button = TMouseButton::mbLeft) {
    p.input.cursor = at;
    form.MouseUp(at, button, 0);
  }
  void Drag(Point from, Point to) {
    Press(from);
    Move(to, ssLeft);
    Release(to);
  }
  // Arms with the hint and the guide lines off: nothing but grey.
  void ArmPlain() {
    settings.FormHint = false;
    settings.ShowLine = false;
    Arm();
  }
  // ArmPlain, then fixes the selection from `from` to `to`.
  void Select(Point from, Point to) {
    ArmPlain();
    Drag(from, to);
  }

  bool Tick() { return p.timers.Fire(form.Timer_Drawing.Id()); }
  bool FadeTick() { return p.timers.Fire(form.Timer_FormAppearance.Id()); }
  // One pen tick with the cursor at `at` and these keys held.
  void TickAt(Point at, std::initializer_list<int> keys = {}) {
    p.input.cursor = at;
    p.input.held = keys;
    ASSERT_TRUE(Tick());
  }

  // A hot key pressed by the user, and the messages it leads to.
  void HotKey(int id) {
    ASSERT_TRUE(p.hotKeys.Live(id)) << "hot key " << id << " is not registered";
    form.WMHotKey(id);
    p.DeliverQueuedHotKeys(form);
  }
  void Esc() { HotKey(27); }
  void Enter() { HotKey(13); }

  bool Selecting() const { return form.Shape_Sreen.Tag() == 0; }
  bool DrawingTimerOn() const { return p.timers.IsRunning(form.Timer_Drawing.Id()); }
};

// The pixels of rect of image as rows of characters, one per pixel, chosen
// by `legend`; '?' for a colour the legend does not name.
inline std::vector<std::string> Picture(const Image& image, const Rect& rect,
                                        std::initializer_list<std::pair<char, Pixel>> legend) {
  std::vector<std::string> rows;
  for (int y = rect.top; y < rect.Bottom(); ++y) {
    std::string row;
    for (int x = rect.left; x < rect.Right(); ++x) {
      char c = '?';
      for (const auto& [symbol, colour] : legend)
        if (image.At(x, y) == colour) c = symbol;
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

// Number of pixels of `colour` inside rect.
inline int Count(const Image& image, const Rect& rect, Pixel colour) {
  int n = 0;
  for (int y = rect.top; y < rect.Bottom(); ++y)
    for (int x = rect.left; x < rect.Right(); ++x) n += image.At(x, y) == colour;
  return n;
}

}  // namespace vorneka
