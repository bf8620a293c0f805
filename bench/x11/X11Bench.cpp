// What the Linux shell costs on top of the portable code, on a virtual
// display (1920 x 1080 unless VORNEKA_BENCH_SCREEN=WxH says otherwise; with
// xcompmgr running when VORNEKA_BENCH_COMPOSITOR=1), as ratios within one
// run:
// - hot key to the first overlay frame on the X server, against the form's
//   own arming and rendering of that frame;
// - Enter to the JPEG file closed for a full-screen selection, against the
//   capture output's own composition, encoding and writing, taking turns;
// - the screen read, against a bare XShmGetImage into a reused segment,
//   taking turns;
// - the fade, hot key to its last step on the server (150 ms by its timer);
// - the idle program: wake-ups (context switches of all its threads) over
//   two seconds after capture cycles, and its resident memory (anonymous and
//   shared parts too) at start and after the cycles, next to a minimal Qt
//   tray program's.
// Build without sanitizers (see docs/linux.md).
#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/QtRunUntil.h"
#include "core/Settings.h"
#include "fakes/FakeBackgroundPlatform.h"
#include "fakes/ScratchFolder.h"
#include "forms/Background/CaptureOutput.h"
#include "platform/linux/x11/ProgramShell.h"
#include "platform/linux/common/QtTextRenderer.h"
#include "platform/linux/common/SystemClock.h"
#include "platform/linux/x11/X11Screen.h"
#include "platform/linux/x11/X11ScreenGrab.h"
#include "platform/linux/x11/XDisplay.h"
#include "platform/linux/x11/XRootReader.h"
#include "resources/Pictures.h"

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "e2e/linux/Desktop.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/Wait.h"

namespace vorneka {
namespace {

e2e::VirtualDisplay* g_display = nullptr;
Rect kScreen{0, 0, 1920, 1080};

using bench::RunUntil;

// The real program's parts in this process, on the virtual display, with
// a second connection playing the user.
struct Shell {
  ScratchFolder folder;
  std::unique_ptr<x11::XDisplay> display = x11::XDisplay::Open();
  std::unique_ptr<x11::ProgramShell> program;
  e2e::Desktop user{*g_display};

  explicit Shell(const std::string& settings) {
    ScratchFolder::Put(folder.Path() / "Settings.ini", settings);
    program = std::make_unique<x11::ProgramShell>(*display, folder.Text(), u"vorneka");
    program->CreateForms();
  }
  x11::X11Overlay& Overlay() { return program->Overlay(); }
  bool Shown() { return Overlay().Window().IsShown(); }
  // Esc, and every timer (the fade finishes on its own) stopped.
  bool Cancel() {
    user.Tap({XK_Escape});
    return RunUntil([&] { return !Shown() && !program->Timers().AnyRunning(); });
  }
  // Ctrl+P, until the first frame is on the server.
  bool Arm() {
    const long before = Overlay().Window().Presents();
    user.Tap({XK_Control_L, XK_p});
    return RunUntil([&] { return Overlay().Window().Presents() > before; });
  }
  // A selection over the whole screen, fixed (the form reads the pointer).
  bool SelectAll() {
    TForm_Background& form = program->Background();
    user.MoveTo(0, 0);
    form.MouseDown({0, 0}, TMouseButton::mbLeft, ssLeft);
    user.MoveTo(kScreen.width - 1, kScreen.height - 1);
    form.MouseMove({kScreen.width - 1, kScreen.height - 1}, ssLeft);
    form.MouseUp({kScreen.width - 1, kScreen.height - 1}, TMouseButton::mbLeft, 0);
    return RunUntil([&] { return !Overlay().PaintQueued(); });
  }
  std::optional<std::filesystem::path> Screenshot() {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().extension() == ".jpg") return entry.path();
    }
    return std::nullopt;
  }
};

// The overlay form alone, on fakes, drawing with the same text renderer and
// hint picture as the program.
struct Portable {
  FakeBackgroundPlatform p;
  linuxshell::QtTextRenderer text;
  TSettings settings;
  TForm_Background form{settings, BackgroundServices{p.window, p.screen, p.hotKeys, p.input, p.timers, p.application,
                                                     p.settingsFile, p.capture, text, pictures::Hint()}};
  Portable() {
    p.settingsFile.content.HotKey1 = 2;
    p.settingsFile.content.HotKey2 = 80;
    p.settingsFile.content.FormHint = true;
    p.settingsFile.content.ShowLine = true;
    p.screen.primary = kScreen;
    p.input.cursor = {kScreen.width / 2, kScreen.height / 2};
    form.FormCreate();
  }
};

void BM_HotKeyToFirstFrame_Shell(benchmark::State& state) {
  Shell shell("");
  for (auto _ : state) {
    if (!shell.Arm()) state.SkipWithError("no overlay frame");
    state.PauseTiming();
    if (!shell.Cancel()) state.SkipWithError("Esc did not close the overlay");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HotKeyToFirstFrame_Shell)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HotKeyToFirstFrame_Portable(benchmark::State& state) {
  Portable portable;
  for (auto _ : state) {
    portable.form.WMHotKey(80);
    state.PauseTiming();
    portable.form.WMHotKey(27);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HotKeyToFirstFrame_Portable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl+P to the fade's last step put on the server.
void BM_HotKeyToFadeEnd_Shell(benchmark::State& state) {
  Shell shell("");
  for (auto _ : state) {
    if (!shell.Arm()) state.SkipWithError("no overlay frame");
    if (!RunUntil([&] { return !shell.program->Timers().AnyRunning() && !shell.Overlay().PaintQueued(); }))
      state.SkipWithError("the fade did not end");
    state.PauseTiming();
    if (!shell.Cancel()) state.SkipWithError("Esc did not close the overlay");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HotKeyToFadeEnd_Shell)->Unit(benchmark::kMillisecond)->UseRealTime();

// When a ".jpg" file appears (closed, then renamed into place) in a
// folder, seen by a thread of its own while the program's handlers run.
class JpegWatch {
 public:
  explicit JpegWatch(const std::filesystem::path& folder)
      : fd_(inotify_init1(IN_CLOEXEC)), watch_(inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~JpegWatch() {
    inotify_rm_watch(fd_, watch_);  // wakes the thread with IN_IGNORED
    thread_.join();
    close(fd_);
  }
  void Arm() { seen_ = {}; }
  std::optional<std::chrono::steady_clock::time_point> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  void Run() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return;
      const auto now = std::chrono::steady_clock::now();
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_IGNORED) return;
        const std::string name = event->len > 0 ? event->name : "";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0) {
          std::lock_guard<std::mutex> lock(mutex_);
          if (!seen_) seen_ = now;
        }
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
  }
  int fd_;
  int watch_;
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> seen_;
  std::thread thread_;
};

// The screen as the capture receives it: a copy made before the timing
// starts, handed over whole (the program's read lands in the image the
// capture uses, so copying is no part of the floor).
class PreparedScreen final : public IScreenGrab {
 public:
  explicit PreparedScreen(Image screen) : screen_(std::move(screen)) {}
  void Prepare() { next_ = screen_; }
  Image Grab(const Rect&) override { return std::move(next_); }

 private:
  Image screen_;
  Image next_;
};

class NoClipboard final : public IClipboard {
 public:
  void SetImage(const Image&) override {}
};

// The capture output alone on a picture already in memory: composition,
// encoding and writing, the floor of Enter.
class CaptureFloor {
 public:
  CaptureFloor()
      // What the display shows, as the program's capture encodes it: how
      // fast a JPEG encodes depends on the picture.
      : grab_(e2e::Desktop(*g_display).Grab(kScreen)),
        capture_(grab_, clipboard_, clock_, folder_.Text(), u'/'),
        overlay_(kScreen.width, kScreen.height, kLime) {
    settings_.SaveFile = true;
    settings_.SaveFormat = 1;
    settings_.SavePath = folder_.Text() + u"/";
  }
  // Seconds for one capture.
  double Run() {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) std::filesystem::remove(entry.path());
    grab_.Prepare();
    const auto start = std::chrono::steady_clock::now();
    capture_.Capture(kScreen, overlay_.View(), settings_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  ScratchFolder folder_;
  PreparedScreen grab_;
  NoClipboard clipboard_;
  linuxshell::SystemClock clock_;
  CaptureOutput capture_;
  Image overlay_;
  TSettings settings_;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The medians of times taken in turns (ms), as counters, and their ratio.
void TurnCounters(benchmark::State& state, const char* name, const std::vector<double>& times, const char* floorName,
                  const std::vector<double>& floorTimes) {
  const double median = Median(times);
  const double floor = Median(floorTimes);
  state.counters[name] = median;
  state.counters[floorName] = floor;
  state.counters["ratio"] = floor > 0 ? median / floor : 0;
}

// Enter to the JPEG file in its folder, each capture followed by one of the
// floor's: the two take turns, so that a slower spell of the shared machine
// weighs on both alike. The counters are the medians, in ms, and their
// ratio.
void BM_EnterToJpegClosed(benchmark::State& state) {
  Shell shell("[Screenshot]\r\nSaveClipboard=0\r\n");
  CaptureFloor floor;
  JpegWatch watch(shell.folder.Path());
  std::vector<double> program;
  std::vector<double> floors;
  for (auto _ : state) {
    if (!shell.Arm() || !shell.SelectAll()) state.SkipWithError("no selection");
    TForm_Background& form = shell.program->Background();
    if (!RunUntil([&] { return !form.Timer_FormAppearance.Enabled() && !shell.Overlay().PaintQueued(); }))
      state.SkipWithError("the fade did not end");
    // Enter comes as from a user, a moment after the screen last changed:
    // a person cannot react within 100 ms. Pressed at the fade's very end,
    // a compositing manager would still be painting its last step, and the
    // key would wait for that in the X server.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    RunUntil([&] { return std::chrono::steady_clock::now() >= settled; });
    // Up to the file in place: the overlay's closing, queued behind the
    // capture, is no part of it.
    watch.Arm();
    const auto enter = std::chrono::steady_clock::now();
    shell.user.Tap({XK_Return});
    std::optional<std::filesystem::path> file;
    if (!RunUntil([&] { return (file = shell.Screenshot()).has_value() && watch.Seen().has_value(); }))
      state.SkipWithError("no file");
    if (const auto seen = watch.Seen()) {
      const double seconds = std::chrono::duration<double>(*seen - enter).count();
      state.SetIterationTime(seconds);
      program.push_back(seconds * 1000);
    }
    if (file) std::filesystem::remove(*file);
    RunUntil([&] { return !shell.Shown() && !shell.program->Timers().AnyRunning(); });
    floors.push_back(floor.Run() * 1000);
  }
  TurnCounters(state, "enter_ms", program, "floor_ms", floors);
}
BENCHMARK(BM_EnterToJpegClosed)->Unit(benchmark::kMillisecond)->UseManualTime();

// A bare XShmGetImage of the whole screen into a segment made once.
class BareRead {
 public:
  BareRead() : dpy_(XOpenDisplay(g_display->Name().c_str())) {
    const int screen = DefaultScreen(dpy_);
    image_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, screen), unsigned(DefaultDepth(dpy_, screen)), ZPixmap, nullptr,
                             &segment_, unsigned(kScreen.width), unsigned(kScreen.height));
    segment_.shmid =
        shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(image_->height), IPC_CREAT | 0600);
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    XShmAttach(dpy_, &segment_);
    XSync(dpy_, False);
    shmctl(segment_.shmid, IPC_RMID, nullptr);
  }
  ~BareRead() {
    XShmDetach(dpy_, &segment_);
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    XCloseDisplay(dpy_);
  }
  bool Read() { return XShmGetImage(dpy_, DefaultRootWindow(dpy_), image_, 0, 0, AllPlanes); }

 private:
  Display* dpy_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
};

// The program's whole-screen read into the image the capture composes,
// each followed by a bare read: the two take turns, as in Enter's figure.
void BM_ScreenRead(benchmark::State& state) {
  auto display = x11::XDisplay::Open();
  x11::XRootReader reader(*display);
  x11::X11Screen screen(*display);
  x11::X11ScreenGrab grab(reader, [&] { return screen.Origin(); });
  BareRead bare;
  std::vector<double> program;
  std::vector<double> bares;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(grab.Grab(kScreen));
    program.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    if (!bare.Read()) state.SkipWithError("XShmGetImage failed");
    bares.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.ResumeTiming();
  }
  TurnCounters(state, "read_ms", program, "bare_ms", bares);
}
BENCHMARK(BM_ScreenRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// Context switches of all a process's threads so far, and its resident
// memory in KiB, from /proc.
long ContextSwitches(pid_t pid) {
  long total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

// A field of /proc/PID/status in KiB: "VmRSS", "RssAnon", "RssShmem".
long StatusKiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}
long ResidentKiB(pid_t pid) { return StatusKiB(pid, "VmRSS"); }

// The real program, idle at start and after six capture cycles (Ctrl+P,
// Esc): its wake-ups over two seconds and its memory; the minimal tray
// program's memory beside it.
void BM_IdleProgram(benchmark::State& state) {
  for (auto _ : state) {
    e2e::Desktop user(*g_display);
    e2e::ProgramUnderTest program(*g_display);
    const auto process = program.StartAndWaitReady(user);
    auto overlayShown = [&] {
      return user.FindWindow([&](Window w) { return user.ClassName(w) == "Vorneka"; }).has_value();
    };
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["start_rss_MiB"] = double(ResidentKiB(process->Pid())) / 1024.0;
    for (int cycle = 0; cycle < 6; ++cycle) {
      bool shown = false;
      for (int attempt = 0; attempt < 4 && !shown; ++attempt) {  // the hot key may not be held yet
        user.Tap({XK_Control_L, XK_p});
        shown = e2e::WaitUntil(overlayShown, std::chrono::milliseconds(3000));
      }
      user.Tap({XK_Escape});
      const bool hidden = e2e::WaitUntil([&] { return !overlayShown(); });
      if (!shown || !hidden) state.SkipWithError("no capture cycle");
    }
    // The fade ends on its own within 150 ms of arming; then nothing may run.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = ContextSwitches(process->Pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["wakeups_in_2s"] = double(ContextSwitches(process->Pid()) - before);
    state.counters["program_rss_MiB"] = double(ResidentKiB(process->Pid())) / 1024.0;
    state.counters["anon_MiB"] = double(StatusKiB(process->Pid(), "RssAnon")) / 1024.0;
    state.counters["shmem_MiB"] = double(StatusKiB(process->Pid(), "RssShmem")) / 1024.0;

    e2e::ChildProcess tray({VORNEKA_MINIMAL_TRAY},
                           {"DISPLAY=" + g_display->Name(), "DBUS_SESSION_BUS_ADDRESS=disabled:"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["minimal_tray_rss_MiB"] = double(ResidentKiB(tray.Pid())) / 1024.0;
  }
}
BENCHMARK(BM_IdleProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vorneka

int main(int argc, char** argv) {
  using vorneka::kScreen;
  if (const char* size = std::getenv("VORNEKA_BENCH_SCREEN")) {
    if (std::sscanf(size, "%dx%d", &kScreen.width, &kScreen.height) != 2) {
      std::fprintf(stderr, "VORNEKA_BENCH_SCREEN: WIDTHxHEIGHT, not %s\n", size);
      return 2;
    }
  }
  vorneka::e2e::VirtualDisplay display(kScreen.width, kScreen.height);
  vorneka::g_display = &display;
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  // The program's parts here find no tray and mark the no-tray notice given:
  // in a folder of the run's, not the user's.
  const vorneka::ScratchFolder state;
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  std::optional<vorneka::e2e::ChildProcess> compositor;
  if (const char* on = std::getenv("VORNEKA_BENCH_COMPOSITOR"); on != nullptr && std::string(on) == "1") {
    compositor.emplace(std::vector<std::string>{"xcompmgr"}, std::vector<std::string>{"DISPLAY=" + display.Name()});
    vorneka::e2e::Desktop desktop(display);
    const Atom owner = XInternAtom(desktop.Get(), "_NET_WM_CM_S0", False);
    if (!vorneka::e2e::WaitUntil([&] { return XGetSelectionOwner(desktop.Get(), owner) != None; })) {
      std::fprintf(stderr, "xcompmgr did not start\n");
      return 1;
    }
  }
  std::printf("screen %dx%d, %s\n", kScreen.width, kScreen.height,
              compositor ? "xcompmgr running" : "no compositing manager");
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
