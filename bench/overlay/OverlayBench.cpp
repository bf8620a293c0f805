// What one mouse move while dragging and one pen-and-eraser tick cost,
// repaint of the marked areas through the software canvas included, on a
// 1920 x 1080 and a 3840 x 2160 screen. The repaint touches only the
// marked rectangles, so a move must cost the same on both screens (the
// guide lines, which span the screen, are the one part that grows with its
// width). Compare the two sizes as ratios within one run.
#include <benchmark/benchmark.h>

#include "core/Settings.h"
#include "fakes/FakeBackgroundPlatform.h"
#include "forms/Background/TForm_Background.h"

namespace vorneka {
namespace {

struct Overlay {
  FakeBackgroundPlatform p;
  TSettings settings;
  TForm_Background form{settings, p.Services()};

  Overlay(int width, int height, bool lines) {
    p.screen.primary = {0, 0, width, height};
    p.settingsFile.content.HotKey1 = 2;
    p.settingsFile.content.HotKey2 = 80;
    p.settingsFile.content.FormHint = true;
    p.settingsFile.content.ShowLine = lines;
    form.FormCreate();
    form.MakeScreenshotClick();
  }
  void Move(Point to, TShiftState shift) {
    p.input.cursor = to;
    form.MouseMove(to, shift);
  }
  void Press(Point at) {
    p.input.cursor = at;
    form.MouseDown(at, TMouseButton::mbLeft, ssLeft);
  }
  void Release(Point at) {
    p.input.cursor = at;
    form.MouseUp(at, TMouseButton::mbLeft, 0);
  }
};

// A 800 x 500 selection being dragged one pixel at a time, to and fro.
void BM_DragMove(benchmark::State& state) {
  Overlay o(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
  o.Press({400, 300});
  int step = 0;
  for (auto _ : state) {
    const int d = step++ & 1;
    o.Move({1200 + d, 800 + d}, ssLeft);
    o.p.window.invalidated.clear();
  }
  state.SetLabel(state.range(2) ? "guide lines shown" : "no guide lines");
}
BENCHMARK(BM_DragMove)->Args({1920, 1080, 1})->Args({3840, 2160, 1})->Args({1920, 1080, 0})->Args({3840, 2160, 0});

// One tick with Shift and Ctrl held on a fixed 800 x 500 selection: a
// 10-pixel segment drawn, the eraser marker moved and its squares repainted.
void BM_PenTick(benchmark::State& state) {
  Overlay o(int(state.range(0)), int(state.range(1)), false);
  o.Press({400, 300});
  o.Move({1200, 800}, ssLeft);
  o.Release({1200, 800});
  o.p.input.held = {16, 17};
  const int drawing = o.form.Timer_Drawing.Id();
  int step = 0;
  for (auto _ : state) {
    const int d = (step++ & 1) * 10;
    o.p.input.cursor = {700 + d, 550 + d / 2};
    o.p.timers.Fire(drawing);
    o.p.window.invalidated.clear();
  }
}
BENCHMARK(BM_PenTick)->Args({1920, 1080})->Args({3840, 2160});

}  // namespace
}  // namespace vorneka

BENCHMARK_MAIN();
