// What the Linux program costs as a Wayland client, on a headless sway
// (scripts/bench runs it through scripts/sway-run), as ratios within one run:
// - `--capture` to the first overlay frame committed: a request on the
//   single-instance channel (from another thread, as the second copy sends
//   it) until the layer surface's first buffer is committed;
// - Enter to the full-output JPEG file closed;
// each beside a bare full-output wlr-screencopy into memory.
// Build without sanitizers (scripts/bench).
#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>
#include <functional>
#include <linux/input-event-codes.h>
#include <memory>
#include <optional>
#include <thread>

#include "core/HotKey.h"
#include "bench/QtRunUntil.h"
#include "core/Settings.h"
#include "fakes/ScratchFolder.h"
#include "platform/linux/common/InstanceGuard.h"
#include "platform/linux/wayland/WaylandConnection.h"
#include "platform/linux/wayland/WaylandProgramShell.h"
#include "platform/linux/wayland/WaylandScreenGrab.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace vorneka {
namespace {

namespace shell = linuxshell;

linuxshell::WaylandConnection* g_connection = nullptr;

using bench::RunUntil;

}  // namespace

// The user's hand: a virtual pointer on a connection of its own gives the
// headless seat a pointer; the compositor's cursor is placed with swaymsg
// (sway 1.7 sends clients no motion for this device's moves while no button
// is held).
class Hand {
 public:
  Hand() : display_(wl_display_connect(nullptr)) {
    static constexpr wl_registry_listener listener{&Hand::Global, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(wl_display_get_registry(display_), &listener, this);
    wl_display_roundtrip(display_);
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
    wl_display_roundtrip(display_);
  }
  ~Hand() { wl_display_disconnect(display_); }
  // To (x, y) of the output (scale 1 here); the compositor has it once this
  // returns.
  static bool MoveTo(int x, int y) {
    const std::string command =
        "swaymsg -q seat - cursor set " + std::to_string(x) + " " + std::to_string(y);
    return std::system(command.c_str()) == 0;
  }

 private:
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& self = *static_cast<Hand*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
      self.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
      self.manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
  }

  wl_display* display_;
  wl_seat* seat_ = nullptr;
  zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

namespace {

// The program's parts in this process, with its single-instance channel.
struct Program {
  ScratchFolder folder;
  std::unique_ptr<shell::WaylandProgramShell> program;
  std::unique_ptr<shell::InstanceRequests> requests;
  bool firstFrame = false;

  Program() {
    ScratchFolder::Put(folder.Path() / "Settings.ini", "[Screenshot]\r\nSaveClipboard=0\r\n");
    program = std::make_unique<shell::WaylandProgramShell>(*g_connection, folder.Text(), u"vorneka",
                                                           [this] { firstFrame = true; });
    program->CreateForms();
    requests = std::make_unique<shell::InstanceRequests>(
        ChannelPath(), shell::InstanceRequests::Actions{{shell::kCaptureRequest, [this] {
                                                           program->Events().Handle([this] { program->Background().Arm(); });
                                                         }}});
  }
  std::string ChannelPath() const { return (folder.Path() / "channel").string(); }
  bool Shown() { return program->Overlay().Shown(); }
  bool Cancel() {
    program->Background().WMHotKey(kCancelHotKeyId);
    return RunUntil([&] { return !Shown() && !program->Timers().AnyRunning(); });
  }
  bool Arm() {
    firstFrame = false;
    program->Background().WMHotKey(vorneka::Settings.HotKey2);
    return RunUntil([&] { return firstFrame; });
  }
  std::optional<std::filesystem::path> Screenshot() {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().extension() == ".jpg") return entry.path();
    }
    return std::nullopt;
  }
};

void BM_BareScreencopy(benchmark::State& state) {
  shell::WaylandScreenGrab grab(*g_connection);
  for (auto _ : state) {
    if (!grab.CopyOutput()) state.SkipWithError("the compositor refused the copy");
  }
}
BENCHMARK(BM_BareScreencopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureCommandToFirstFrame(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    p.firstFrame = false;
    const auto start = std::chrono::steady_clock::now();
    std::thread asker([&] { shell::AskRunningCopy(p.ChannelPath(), shell::kCaptureRequest, std::chrono::seconds(5)); });
    const bool shown = RunUntil([&] { return p.firstFrame; });
    const auto end = std::chrono::steady_clock::now();
    asker.join();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!shown || !p.Cancel()) {
      state.SkipWithError("no overlay frame");
      break;
    }
  }
}
BENCHMARK(BM_CaptureCommandToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_EnterToJpegClosed(benchmark::State& state) {
  Program p;
  const Rect output = g_connection->OutputPixels();
  TForm_Background& form = p.program->Background();
  auto& input = p.program->Overlay();
  for (auto _ : state) {
    state.PauseTiming();
    if (!p.Arm()) {
      state.SkipWithError("no overlay frame");
      break;
    }
    // A selection over the whole output (the form reads the pointer).
    const Point far{output.width - 1, output.height - 1};
    Hand::MoveTo(1, 1);  // a move, wherever the pointer stood
    Hand::MoveTo(0, 0);
    if (!RunUntil([&] { return input.CursorPos() == Point{0, 0}; })) {
      state.SkipWithError("the pointer does not reach the overlay");
      break;
    }
    form.MouseDown({0, 0}, TMouseButton::mbLeft, ssLeft);
    Hand::MoveTo(far.x, far.y);
    if (!RunUntil([&] { return input.CursorPos() == far; })) {
      state.SkipWithError("the pointer does not reach the far corner");
      break;
    }
    form.MouseMove(far, ssLeft);
    form.MouseUp(far, TMouseButton::mbLeft, 0);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    form.WMHotKey(kConfirmHotKeyId);  // the file is written and closed when it returns
    state.PauseTiming();
    const auto file = p.Screenshot();
    if (!file) {
      state.SkipWithError("no file");
      break;
    }
    std::filesystem::remove(*file);
    RunUntil([&] { return !p.Shown(); });
    p.Cancel();
    Hand::MoveTo(output.width / 2, output.height / 2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterToJpegClosed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vorneka

int main(int argc, char** argv) {
  if (std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::printf("bench_wayland: needs a Wayland session; scripts/bench runs it in one (scripts/sway-run)\n");
    return 0;
  }
  // Made before the program connects, so that its seat has a pointer from
  // the start, as a desktop's has.
  const vorneka::Hand hand;
  qputenv("QT_QPA_PLATFORM", "wayland");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const auto connection = vorneka::linuxshell::WaylandConnection::Open();
  if (!connection || connection->LayerShell() == nullptr || connection->Screencopy() == nullptr) {
    std::fprintf(stderr, "bench_wayland: the compositor lacks the layer shell or screencopy\n");
    return 1;
  }
  vorneka::g_connection = connection.get();
  const vorneka::Rect output = connection->OutputPixels();
  std::printf("output %dx%d at scale %d\n", output.width, output.height, connection->OutputScale());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
