// A measurement, not a test: how long the Windows build takes, under Wine,
// from the capture hot key to the first painted overlay frame, and from
// Enter to the closed file of a full-screen JPEG, each set against what the
// portable code alone costs for the same work, measured in this same run:
// - arming: TForm_Background::MakeScreenshotClick on a screen-sized overlay
//   (the frame rendered, the hint and the guide lines drawn, the GDI text
//   renderer as the program uses it), with the platform faked;
// - capture: CaptureOutput::Capture of the whole screen to a JPEG file with
//   a screen grab that only copies a stored picture.
// Prints medians and ratios. Run it through measure-latency.sh.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Pixels.h"
#include "ProgramUnderTest.h"
#include "Wait.h"
#include "core/Settings.h"
#include "fakes/FakeBackgroundPlatform.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "forms/Background/CaptureOutput.h"
#include "forms/Background/TForm_Background.h"
#include "platform/win32/GdiTextRenderer.h"
#include "platform/win32/WideText.h"
#include "resources/Pictures.h"

namespace {

using namespace vorneka;
using namespace e2e;

constexpr int kRounds = 7;

double Now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return double(t.QuadPart) * 1000.0 / double(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of one call of work, median of kRounds after one warm-up.
double TimeEach(const std::function<void()>& prepare, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i <= kRounds; ++i) {
    prepare();
    const double t0 = Now();
    work();
    if (i > 0) times.push_back(Now() - t0);
  }
  return Median(times);
}

// Polls cond with a one-millisecond pause; the time it first held, or a
// negative value after 20 s.
double TimeWhen(const std::function<bool()>& cond) {
  const double end = Now() + 20000;
  while (Now() < end) {
    if (cond()) return Now();
    Sleep(1);
  }
  return -1;
}

class StoredScreen final : public IScreenGrab {
 public:
  explicit StoredScreen(Image screen) : screen_(std::move(screen)) {}
  Image Grab(const Rect&) override { return screen_; }

 private:
  Image screen_;
};

double PortableArming(int width, int height) {
  FakeBackgroundPlatform p;
  win32::GdiTextRenderer gdi;
  p.screen.primary = {0, 0, width, height};
  p.settingsFile.content.HotKey1 = 2;
  p.settingsFile.content.HotKey2 = 80;
  p.settingsFile.content.FormHint = true;
  p.settingsFile.content.ShowLine = true;
  TSettings settings;
  const BackgroundServices services{p.window, p.screen,       p.hotKeys, p.input, p.timers, p.application,
                                    p.settingsFile, p.capture, gdi,      pictures::Hint()};
  TForm_Background form(settings, services);
  form.FormCreate();
  return TimeEach([&] { form.WMHotKey(27); }, [&] { form.MakeScreenshotClick(); });
}

double PortableCapture(int width, int height, const std::wstring& folder) {
  Image screen(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) screen.At(x, y) = Rgb(std::uint8_t(x), std::uint8_t(y), 96);
  StoredScreen grab(std::move(screen));
  FakeClipboard clipboard;
  FakeClock clock({2024, 3, 5, 14, 7, 9});
  const std::u16string folder16(folder.begin(), folder.end());
  CaptureOutput capture(grab, clipboard, clock, folder16, u'\\');
  TSettings settings;
  settings.SaveFile = true;
  settings.SaveClipBoard = false;
  settings.SaveFormat = 1;
  settings.SavePath = folder16 + u"\\";
  Image overlay(width, height, kLime);
  const ImageView view{overlay.Data(), width, height, width};
  return TimeEach([] {}, [&] { capture.Capture({0, 0, width, height}, view, settings); });
}

std::wstring OnlyJpeg(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileW((folder + L"\\*.jpg").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return {};
  FindClose(h);
  const std::wstring path = folder + L"\\" + found.cFileName;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};  // still being written
  CloseHandle(f);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <vorneka.exe> <work folder>\n", argv[0]);
    return 2;
  }
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const std::wstring folder = ToWindowsPath(argv[2]) + L"\\latency";
  MakeEmptyFolder(folder);
  const std::wstring exe = folder + L"\\vorneka.exe";
  if (!CopyFileW(ToWindowsPath(argv[1]).c_str(), exe.c_str(), FALSE)) return std::fprintf(stderr, "cannot copy\n"), 1;
  {
    // JPEG beside the program, no clipboard: Enter's work is the file alone.
    FILE* ini = _wfopen((folder + L"\\Settings.ini").c_str(), L"wb");
    std::fputs("[Screenshot]\r\nSaveClipboard=0\r\n", ini);
    std::fclose(ini);
  }
  const std::wstring portableFolder = folder + L"\\portable";
  CreateDirectoryW(portableFolder.c_str(), nullptr);
  const double portableArming = PortableArming(w, h);
  const double portableCapture = PortableCapture(w, h, portableFolder);

  ProgramUnderTest program(exe);
  if (!WaitUntil([&] { return WineTrayWindow() != nullptr && program.Overlay() != nullptr; }) ||
      !program.WaitReady(15000))
    return std::fprintf(stderr, "the program did not start\n"), 1;
  const COLORREF g = GetSysColor(COLOR_APPWORKSPACE);
  const std::uint32_t grey = MakeRgb(GetRValue(g), GetGValue(g), GetBValue(g));
  const auto greyAt = [&](int x, int y) { return ScreenPixel(x, y) == grey; };

  std::vector<double> arming, fade, capture;
  for (int i = 0; i <= kRounds; ++i) {
    const double t0 = Now();
    Chord(VK_CONTROL, 'P');
    const double t1 = TimeWhen([&] { return greyAt(w - 20, h - 20); });
    if (t1 < 0) return std::fprintf(stderr, "the overlay did not appear\n"), 1;
    // The fade's timer steps the opacity to 150; its length is the timer's
    // resolution at work (Windows' default tick would stretch it).
    const double t2 = TimeWhen([&] { return program.OverlayAlpha() == 150; });
    if (t2 < 0) return std::fprintf(stderr, "the fade did not end\n"), 1;
    if (i > 0) {
      arming.push_back(t1 - t0);
      fade.push_back(t2 - t1);
    }
    Tap(VK_ESCAPE);
    if (TimeWhen([&] { return !program.OverlayShown() && !greyAt(w - 20, h - 20); }) < 0) return 1;
  }
  for (int i = 0; i <= kRounds; ++i) {
    Chord(VK_CONTROL, 'P');
    if (!WaitUntil([&] { return program.OverlayShown() && program.OverlayAlpha() == 150 && greyAt(w - 20, h - 20); }))
      return std::fprintf(stderr, "the overlay did not appear\n"), 1;
    // The whole screen: the press hides the hint; the drag draws the red
    // frame along the screen's edges, and the release moves it off them,
    // leaving the overlay see-through everywhere.
    const int hintLeft = (w - 587) / 2 + 10, hintMiddle = (h - 293) / 2 + 146;
    if (!MoveMouse(0, 0) || !LeftButton(true) || !WaitUntil([&] { return greyAt(hintLeft, hintMiddle); }) ||
        !MoveMouse(w - 1, h - 1) || !LeftButton(false) || !WaitUntil([&] {
          const std::uint32_t red = MakeRgb(255, 0, 0);
          return !greyAt(w - 20, h - 20) && ScreenPixel(0, 0) != red && ScreenPixel(w - 1, h - 1) != red;
        }))
      return std::fprintf(stderr, "the selection failed\n"), 1;
    const double t0 = Now();
    Tap(VK_RETURN);
    std::wstring file;
    const double t1 = TimeWhen([&] { return !(file = OnlyJpeg(folder)).empty(); });
    if (t1 < 0) {
      WriteBmp(folder + L"\\failure-screen.bmp", GrabScreen(0, 0, w, h));
      return std::fprintf(stderr, "no file\n"), 1;
    }
    if (i > 0) capture.push_back(t1 - t0);
    if (!WaitUntil([&] { return !program.OverlayShown(); })) return 1;
    DeleteFileW(file.c_str());
  }

  const double armingMs = Median(arming), captureMs = Median(capture);
  std::printf("screen %d x %d, medians of %d rounds\n", w, h, kRounds);
  std::printf("hot key to first painted overlay frame: %8.2f ms; portable arming alone %8.2f ms; ratio %6.2f\n",
              armingMs, portableArming, armingMs / portableArming);
  std::printf("first painted frame to full opacity (the fade): %8.2f ms\n", Median(fade));
  std::printf("Enter to closed full-screen JPEG:       %8.2f ms; portable capture alone %7.2f ms; ratio %6.2f\n",
              captureMs, portableCapture, captureMs / portableCapture);
  return 0;
}
