// vorneka.exe end to end under Wine, played as a user plays it: the driver
// (this program, a Win32 process in the same Wine prefix) puts a window with
// a known pattern on the screen, starts vorneka.exe from a folder of the
// test's own, and presses keys and moves the mouse: hot keys through
// SendInput from inside Wine, the mouse and a held Shift on the X side
// (Desktop.h says why). It then decodes the written file, reads the
// clipboard and looks at the screen.
//
// What this leaves unproven on real Windows: hot keys pressed on a physical
// keyboard while another program has the focus; the notification area of
// Explorer (here Wine's own stand-alone tray window is clicked) and the
// "TaskbarCreated" re-adding; the constant alpha of the overlay (Wine on a
// display without a compositing manager shows the overlay opaque, so these
// tests see strokes and grey at full strength); Windows' own scaling of a
// display (the 144-dpi run sets Wine's LogPixels, which scales nothing
// behind the program's back); the foreground-window rules that Windows applies and Wine does
// not; the real system colour of the application workspace (128 grey under
// Wine, 171 on Windows 10 and 11).
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "forms/App/CommandLine.h"
#include "Desktop.h"
#include "PatternWindow.h"
#include "Pixels.h"
#include "ProgramUnderTest.h"
#include "Wait.h"

namespace e2e {

std::wstring g_program;  // vorneka.exe as built
std::wstring g_work;     // a folder the tests may fill

namespace {

// The drag from (100, 100) to (300, 200) fixes a selection whose drawing
// surface, and so the picture, is 199 x 99 at (101, 101).
constexpr int kPictureLeft = 101, kPictureTop = 101, kPictureWidth = 199, kPictureHeight = 99;
// The pen's path, drawn with Shift held: from the selection's corner where
// the drag ended, diagonally to (250, 150), along row 150 to column 150, then
// up out of the selection to (150, 95). The path starts and ends on pixels of
// the overlay that are not see-through (see DrawStroke), and the mouse moves
// in steps of 10 pixels; every step inside the selection is checked red.
std::vector<POINT> PenSteps() {
  std::vector<POINT> steps;
  for (int d = 10; d <= 50; d += 10) steps.push_back({300 - d, 200 - d});
  for (int x = 240; x >= 150; x -= 10) steps.push_back({x, 150});
  for (int y = 140; y >= 100; y -= 10) steps.push_back({150, y});
  steps.push_back({150, 95});
  return steps;
}

bool InsidePicture(POINT p) {
  return p.x >= kPictureLeft && p.x < kPictureLeft + kPictureWidth && p.y >= kPictureTop &&
         p.y < kPictureTop + kPictureHeight;
}

// Distance from (x, y) to the path's nearest segment.
double DistanceToPath(int x, int y) {
  std::vector<POINT> path{{300, 200}};
  for (POINT p : PenSteps()) path.push_back(p);
  double best = 1e9;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double ax = path[i - 1].x, ay = path[i - 1].y, bx = path[i].x, by = path[i].y;
    const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    double t = len2 > 0 ? ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = x - (ax + t * (bx - ax)), dy = y - (ay + t * (by - ay));
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

// A length the program gives for 96 dpi, on this display (run-e2e.sh sets
// its DPI), rounded as the program rounds it.
int Scaled(int length) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return MulDiv(length, dpi, 96);
}

const std::uint32_t kRedRgb = MakeRgb(255, 0, 0);
const std::uint32_t kWhiteRgb = MakeRgb(255, 255, 255);
const std::uint32_t kBlackRgb = MakeRgb(0, 0, 0);

// The one file in folder matching pattern, or an empty name.
std::wstring OnlyFile(const std::wstring& folder, const wchar_t* pattern) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::wstring name = found.cFileName;
  const bool more = FindNextFileW(search, &found) != FALSE;
  FindClose(search);
  return more ? std::wstring() : name;
}

// True once the writer has closed the file: nobody else holds it open.
bool Closed(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

ULONGLONG Seconds(const SYSTEMTIME& t) {
  SYSTEMTIME whole = t;
  whole.wMilliseconds = 0;
  FILETIME f{};
  SystemTimeToFileTime(&whole, &f);
  return ((ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000000ULL;
}

// "Скриншот (dd.mm.yyyy hh-nn-ss).ext" with a local time within [from, to].
void ExpectTimeStampedName(const std::wstring& name, const wchar_t* ext, const SYSTEMTIME& from,
                           const SYSTEMTIME& to) {
  const std::wstring prefix = L"Скриншот (";
  const std::wstring suffix = std::wstring(L").") + ext;
  ASSERT_EQ(name.size(), prefix.size() + 19 + suffix.size()) << "file name: " << std::string(name.begin(), name.end());
  EXPECT_EQ(name.substr(0, prefix.size()), prefix);
  EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
  SYSTEMTIME t{};
  int day, month, year, hour, minute, second;
  const std::wstring stamp = name.substr(prefix.size(), 19);
  ASSERT_EQ(std::swscanf(stamp.c_str(), L"%2d.%2d.%4d %2d-%2d-%2d", &day, &month, &year, &hour, &minute, &second), 6);
  EXPECT_EQ(stamp[2], L'.');
  EXPECT_EQ(stamp[13], L'-');
  t.wYear = WORD(year), t.wMonth = WORD(month), t.wDay = WORD(day);
  t.wHour = WORD(hour), t.wMinute = WORD(minute), t.wSecond = WORD(second);
  EXPECT_LE(Seconds(from), Seconds(t));
  EXPECT_LE(Seconds(t), Seconds(to));
}

enum class Fidelity { Exact, Jpeg };

// The picture of the selection: the pattern under it, with the pen's path
// in pure red. Exactly (pattern or red everywhere, the pattern away from the
// path), or as JPEG at quality 100 keeps it (close to the pattern away from
// the path, clearly red at the steps).
void ExpectCapture(const Pixels& p, Fidelity fidelity) {
  ASSERT_EQ(p.width, kPictureWidth);
  ASSERT_EQ(p.height, kPictureHeight);
  int wrong = 0;
  std::string first;
  const auto report = [&](int sx, int sy, std::uint32_t got, const std::string& wanted) {
    if (wrong++ < 5)
      first += "\n  screen (" + std::to_string(sx) + ", " + std::to_string(sy) + "): " + Describe(got) + ", expected " +
               wanted;
  };
  // The pen is 4 pixels wide with round ends; JPEG's colour subsampling and
  // its 8 x 8 blocks blur a little further.
  const double reach = fidelity == Fidelity::Exact ? 4 : 9;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int sx = kPictureLeft + x, sy = kPictureTop + y;
      const std::uint32_t got = p.At(x, y), pattern = PatternAt(sx, sy);
      const bool nearPath = DistanceToPath(sx, sy) <= reach;
      if (fidelity == Fidelity::Exact) {
        if (got != pattern && (!nearPath || got != kRedRgb))
          report(sx, sy, got, nearPath ? "red or the pattern" : "the pattern " + Describe(pattern));
      } else {
        const int diff = std::max({std::abs(Red(got) - Red(pattern)), std::abs(Green(got) - Green(pattern)),
                                   std::abs(Blue(got) - Blue(pattern))});
        if (!nearPath && diff > 8) report(sx, sy, got, "about the pattern " + Describe(pattern));
      }
    }
  }
  for (POINT step : PenSteps()) {
    if (!InsidePicture(step)) continue;
    const std::uint32_t got = p.At(step.x - kPictureLeft, step.y - kPictureTop);
    const bool red = fidelity == Fidelity::Exact ? got == kRedRgb
                                                 : Red(got) >= 200 && Green(got) <= 70 && Blue(got) <= 70;
    if (!red) report(int(step.x), int(step.y), got, "red: the pen was there");
  }
  EXPECT_EQ(wrong, 0) << wrong << " pixels differ, the first:" << first;
}

// Lines of a settings file, blank lines left out; a UTF-16LE file (with its
// byte-order mark) is decoded as such, any other as ASCII.
std::vector<std::wstring> SettingsLines(const std::wstring& path, bool& utf16) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  std::wstring text;
  if (utf16) {
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += wchar_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  } else {
    for (char c : bytes) text += wchar_t(static_cast<unsigned char>(c));
  }
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void WriteUtf16File(const std::wstring& path, const std::wstring& text) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out.put('\xFF').put('\xFE');
  for (wchar_t c : text) out.put(char(c & 0xFF)).put(char((c >> 8) & 0xFF));
}

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += c < 128 ? char(c) : '?';
  return s;
}

// A message box of a process: its caption, its texts and its button.
struct MessageBoxSeen {
  HWND window = nullptr;
  std::wstring caption;
  std::vector<std::wstring> texts;
  HWND ok = nullptr;  // the last button
  int buttons = 0;
};

MessageBoxSeen FindMessageBox(DWORD pid) {
  MessageBoxSeen box;
  for (HWND w : WindowsOf(pid))
    if (ClassOf(w) == L"#32770" && IsWindowVisible(w)) box.window = w;
  if (box.window == nullptr) return box;
  box.caption = TextOf(box.window);
  for (HWND child = GetWindow(box.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == L"Button") {
      box.ok = child;
      ++box.buttons;
    } else if (!TextOf(child).empty()) {
      box.texts.push_back(TextOf(child));
    }
  }
  return box;
}

class CaptureRun : public testing::Test {
 protected:
  void SetUp() override {
    const std::string name = NameOfTest();
    folder_ = g_work + L"\\" + std::wstring(name.begin(), name.end());
    MakeEmptyFolder(folder_);
    exe_ = folder_ + L"\\vorneka.exe";
    ASSERT_TRUE(CopyFileW(g_program.c_str(), exe_.c_str(), FALSE)) << "cannot copy the program";
    SetFirstStartNoticeGiven(true);
    pattern_ = std::make_unique<PatternWindow>();
    ASSERT_TRUE(WaitUntil([] { return ScreenPixel(200, 150) == PatternAt(200, 150); })) << "pattern not on screen";
  }

  // A failed run leaves the screen as it was in failure-screen.bmp beside
  // the program, to look at.
  void TearDown() override {
    if (HasFailure())
      WriteBmp(folder_ + L"\\failure-screen.bmp",
               GrabScreen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  }

  static std::string NameOfTest() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }

  void Start() {
    program_ = std::make_unique<ProgramUnderTest>(exe_);
    ASSERT_TRUE(program_->Started()) << "vorneka.exe did not start";
    ASSERT_TRUE(WaitUntil([&] { return WineTrayWindow() != nullptr && program_->Overlay() != nullptr; }))
        << "no tray icon or no overlay window";
    ASSERT_TRUE(program_->WaitReady(15000)) << "the program does not reach its message loop";
    // Nothing is shown at start: the overlay exists hidden.
    EXPECT_FALSE(program_->OverlayShown());
  }

  void ClickTrayIcon(bool right) {
    HWND tray = WineTrayWindow();
    ASSERT_NE(tray, nullptr);
    const POINT icon = FirstTrayIconCentre(tray);
    ASSERT_TRUE(Click(icon.x, icon.y, right)) << "cannot click the tray icon";
  }

  // Shown over the whole primary screen, faded in to 150, its grey painted.
  void WaitOverlayUp() {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(WaitUntil([&] {
      RECT r{};
      return program_->OverlayShown() && program_->OverlayAlpha() == 150 && GetWindowRect(program_->Overlay(), &r) &&
             r.left == 0 && r.top == 0 && r.right == w && r.bottom == h && ScreenPixel(1500, 1000) == OverlayGrey();
    })) << "overlay not up: shown " << program_->OverlayShown() << ", alpha " << int(program_->OverlayAlpha())
        << ", pixel " << Describe(ScreenPixel(1500, 1000));
  }

  // Drag from (100, 100) to (300, 200): a red frame on those rows and
  // columns, the live screen inside it. The program reads the cursor's
  // position when it handles a press, so the drag goes on only once the
  // press has been handled, which shows: it hides the hint picture.
  void SelectRegion() {
    const int hintLeft = (GetSystemMetrics(SM_CXSCREEN) - Scaled(587)) / 2;
    const int hintMiddle = (GetSystemMetrics(SM_CYSCREEN) - Scaled(293)) / 2 + Scaled(146);
    ASSERT_NE(ScreenPixel(hintLeft + 10, hintMiddle), OverlayGrey()) << "no hint picture";
    ASSERT_TRUE(MoveMouse(100, 100));
    ASSERT_TRUE(LeftButton(true));
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(hintLeft + 10, hintMiddle) == OverlayGrey(); }))
        << "the press does not hide the hint picture";
    ASSERT_TRUE(MoveMouse(300, 200));
    ASSERT_TRUE(LeftButton(false));
    // The frame, then the interior that the colour key makes see-through.
    const auto covered = [] {
      const Pixels inside = GrabScreen(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
      int count = 0;
      for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x) count += inside.At(x, y) != PatternAt(kPictureLeft + x, kPictureTop + y);
      return count;
    };
    ASSERT_TRUE(WaitUntil([&] {
      return ScreenPixel(100, 100) == kRedRgb && ScreenPixel(300, 200) == kRedRgb && ScreenPixel(100, 150) == kRedRgb &&
             covered() == 0;
    })) << "no selection frame with a see-through interior; (100, 100) is " << Describe(ScreenPixel(100, 100)) << ", "
        << covered() << " pixels inside are not the screen beneath";
    // The frame looks the same before and after the release is handled;
    // the release starts the pen-and-eraser tick, and Ctrl (through
    // SendInput, the mouse still) then shows the eraser marker. Once the
    // marker has gone again, a tick without Shift has also put the pen's
    // position at the cursor.
    // Along the frame's row through the cursor (300, 200): the white and
    // the black outline on either side of the marker, as thick as a 96-dpi
    // pixel on this display, the black square 20 such pixels wide.
    const int line = Scaled(1), blackLeft = 300 - Scaled(11), blackRight = blackLeft + Scaled(20) - 1;
    const int whiteLeft = blackLeft - line;
    const auto markerShown = [=] {
      for (int i = 0; i < line; ++i) {
        if (ScreenPixel(whiteLeft + i, 200) != kWhiteRgb || ScreenPixel(blackLeft + i, 200) != kBlackRgb ||
            ScreenPixel(blackRight - i, 200) != kBlackRgb || ScreenPixel(blackRight + line - i, 200) != kWhiteRgb)
          return false;
      }
      return ScreenPixel(blackLeft + line, 200) != kBlackRgb && ScreenPixel(blackRight - line, 200) != kBlackRgb;
    };
    bool marker = false;
    // A pointer event of the drag that Wine handles late copies the X
    // server's modifier state over Ctrl (see Desktop.h); pressing it again
    // is then what a user would do.
    for (int attempt = 0; attempt < 3 && !marker; ++attempt) {
      Key(VK_CONTROL, true);
      marker = WaitUntil(markerShown, 3000);
      Key(VK_CONTROL, false);
    }
    ASSERT_TRUE(marker) << "no eraser marker while Ctrl is held";
    ASSERT_TRUE(WaitUntil([=] { return ScreenPixel(whiteLeft, 200) == kRedRgb; }))
        << "the eraser marker stays after Ctrl is released";
  }

  // Shift, held while the mouse moves, goes in on the X side (see
  // Desktop.h), pressed and released with the pointer over pixels of the
  // overlay that are not see-through: the frame's corner where the drag
  // ended, and the grey above the selection.
  void DrawStroke() {
    ASSERT_TRUE(XKey("shift", true)) << "xdotool cannot be started";
    bool drawn = WaitUntil([] { return GetAsyncKeyState(VK_SHIFT) < 0; });
    for (POINT step : PenSteps()) {
      if (!drawn) break;
      drawn = MoveMouse(step.x, step.y);
      if (drawn && InsidePicture(step)) drawn = WaitUntil([step] { return ScreenPixel(step.x, step.y) == kRedRgb; });
    }
    XKey("shift", false);
    ASSERT_TRUE(drawn) << "the pen does not draw while Shift is held";
    ASSERT_TRUE(WaitUntil([] { return GetAsyncKeyState(VK_SHIFT) >= 0; })) << "Shift stays down";
  }

  // Enter: the overlay goes, and one file with ext appears in folder and is
  // closed; its full path, with the local times around it.
  std::wstring Confirm(const std::wstring& folder, const wchar_t* ext) {
    GetLocalTime(&before_);
    Tap(VK_RETURN);
    const std::wstring pattern = std::wstring(L"*.") + ext;
    std::wstring path;
    const bool done = WaitUntil([&] {
      const std::wstring name = OnlyFile(folder, pattern.c_str());
      path = name.empty() ? L"" : folder + L"\\" + name;
      return !path.empty() && Closed(path) && !program_->OverlayShown();
    });
    GetLocalTime(&after_);
    EXPECT_TRUE(done) << "no closed ." << Narrow(ext) << " file, or the overlay stays; overlay shown "
                      << program_->OverlayShown();
    return done ? path : L"";
  }

  void ExitFromTrayMenu() {
    ClickTrayIcon(true);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = OpenMenuWindow()) != nullptr; }))
        << "the tray menu does not open; the program " << (program_->Running() ? "runs" : "has ended");
    RECT r{};
    GetWindowRect(menu, &r);
    // "Выход" is the last of four items of equal height. Wine lists the
    // menu before X has mapped it, and a click before then lands beneath:
    // a missed click is given again, as a user would.
    const auto closed = [] { return OpenMenuWindow() == nullptr; };
    for (int attempt = 0; attempt < 3 && !closed(); ++attempt) {
      ASSERT_TRUE(Click((r.left + r.right) / 2, r.bottom - (r.bottom - r.top) / 8));
      if (WaitUntil(closed, 4000)) break;
    }
    DWORD code = 1;
    ASSERT_TRUE(program_->WaitExit(15000, code)) << "the program does not end after \"Выход\"";
    EXPECT_EQ(code, 0u);
  }

  // The end of the user's session as the system ends it; the program
  // writes its settings as "Выход" does, and ends.
  void EndSession() {
    HWND application = nullptr;
    for (HWND w : WindowsOf(program_->Pid()))
      if (ClassOf(w) == L"VornekaApplication") application = w;
    ASSERT_NE(application, nullptr);
    SendMessageTimeoutW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageTimeoutW(application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
    DWORD code = 1;
    ASSERT_TRUE(program_->WaitExit(15000, code)) << "the program does not end with the session";
  }

  // With AllMonitors=1, a capture as the table of a test over several
  // monitors gives it: the pointer at the drag's start, Ctrl+P, the overlay
  // over the virtual screen with both monitors grey (onOther: a point of
  // the monitor that is not the primary), the hint on the pointer's
  // monitor, the drag, and a BMP of exactly the screen's pixels.
  struct MonitorDrag {
    const char* what;
    POINT from, to;
    RECT monitor;  // where the drag starts
    RECT picture;  // on the screen
  };
  void CaptureOverEveryMonitor(const MonitorDrag& d, const RECT& virtualScreen, POINT onOther) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(MoveMouse(d.from.x, d.from.y));
    Chord(VK_CONTROL, 'P');
    ASSERT_TRUE(WaitUntil([&] {
      RECT r{};
      return program_->OverlayShown() && program_->OverlayAlpha() == 150 && GetWindowRect(program_->Overlay(), &r) &&
             EqualRect(&r, &virtualScreen) && ScreenPixel(1500, 1000) == OverlayGrey() &&
             ScreenPixel(onOther.x, onOther.y) == OverlayGrey();
    })) << "the overlay does not cover both monitors, dimmed";
    // The hint, centred on the monitor under the pointer, goes once the
    // press has been handled.
    const int hintLeft = d.monitor.left + (d.monitor.right - d.monitor.left - Scaled(587)) / 2;
    const int hintMiddle = d.monitor.top + (d.monitor.bottom - d.monitor.top - Scaled(293)) / 2 + Scaled(146);
    ASSERT_NE(ScreenPixel(hintLeft + 10, hintMiddle), OverlayGrey()) << "no hint on the pointer's monitor";
    ASSERT_TRUE(LeftButton(true));
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(hintLeft + 10, hintMiddle) == OverlayGrey(); }))
        << "the press does not hide the hint picture";
    ASSERT_TRUE(MoveMouse(d.to.x, d.to.y));
    ASSERT_TRUE(LeftButton(false));
    // The frame, then the selection's surface see-through as a user sees it
    // before pressing Enter: no guide line or frame of the drag left on it.
    const auto seeThrough = [&] {
      const Pixels inside = GrabScreen(d.picture.left, d.picture.top, d.picture.right - d.picture.left,
                                       d.picture.bottom - d.picture.top);
      for (int y = 0; y < inside.height; ++y)
        for (int x = 0; x < inside.width; ++x)
          if (inside.At(x, y) != PatternAt(d.picture.left + x, d.picture.top + y)) return false;
      return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(d.from.x, d.from.y) == kRedRgb && seeThrough(); }))
        << "no selection frame with a see-through surface";
    ASSERT_TRUE(WaitUntil([&] { return !HotKeyFree(0, VK_RETURN); })) << "no selection fixed";
    const std::wstring file = Confirm(folder_, L"bmp");
    ASSERT_FALSE(file.empty());
    std::string error;
    const Pixels picture = ReadBmp(file, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(picture.width, d.picture.right - d.picture.left);
    ASSERT_EQ(picture.height, d.picture.bottom - d.picture.top);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const int sx = d.picture.left + x, sy = d.picture.top + y;
        if (picture.At(x, y) != PatternAt(sx, sy) && wrong++ < 5)
          first += " (" + std::to_string(sx) + ", " + std::to_string(sy) + "): " + Describe(picture.At(x, y));
      }
    EXPECT_EQ(wrong, 0) << "pixels that are not the screen's, the first:" << first;
    DeleteFileW(file.c_str());
  }

  std::wstring folder_;
  std::wstring exe_;
  std::unique_ptr<PatternWindow> pattern_;
  std::unique_ptr<ProgramUnderTest> program_;
  SYSTEMTIME before_{}, after_{};
};

// A settings file of the user's in UTF-16 (BMP output into a Cyrillic folder
// named without its trailing backslash, no guide lines), armed from the tray
// icon: the BMP and the clipboard hold the exact pixels. Then Esc before a
// selection, a second copy, and "Выход", after which the file keeps its
// encoding, its own order and gains the missing keys at the ends of their
// sections.
TEST_F(CaptureRun, BmpFromTrayIconThenCancelSecondCopyAndExit) {
  const std::wstring shots = folder_ + L"\\Снимки";
  ASSERT_TRUE(CreateDirectoryW(shots.c_str(), nullptr));
  WriteUtf16File(folder_ + L"\\Settings.ini",
                 L"[Screenshot]\r\nSaveFormat=2\r\nSavePath=" + shots + L"\r\n[Main]\r\nShowLine=0\r\n");
  ASSERT_NO_FATAL_FAILURE(Start());

  ClickTrayIcon(false);
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  ASSERT_NO_FATAL_FAILURE(SelectRegion());
  ASSERT_NO_FATAL_FAILURE(DrawStroke());
  const std::wstring file = Confirm(shots, L"bmp");
  ASSERT_FALSE(file.empty());
  ExpectTimeStampedName(file.substr(shots.size() + 1), L"bmp", before_, after_);
  std::string error;
  const Pixels picture = ReadBmp(file, error);
  ASSERT_TRUE(error.empty()) << error;
  ExpectCapture(picture, Fidelity::Exact);
  const Pixels clip = ClipboardBitmap();
  EXPECT_TRUE(clip.width == picture.width && clip.height == picture.height && clip.rgb == picture.rgb)
      << "the clipboard's bitmap is not the file's picture (" << clip.width << " x " << clip.height << ")";

  // Esc before any selection: hidden, Esc and Enter free, Ctrl+P still held.
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  Tap(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !program_->OverlayShown() && HotKeyFree(0, VK_ESCAPE); }))
      << "Esc does not hide the overlay or stays registered";
  EXPECT_TRUE(HotKeyFree(0, VK_RETURN)) << "Enter is held without a selection";
  EXPECT_FALSE(HotKeyFree(MOD_CONTROL, 'P')) << "the capture hot key was released";

  // A second copy: the warning, exit code 0, nothing else of its own; the
  // first copy runs on.
  {
    ProgramUnderTest second(exe_);
    ASSERT_TRUE(second.Started());
    MessageBoxSeen box;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(second.Pid())).window != nullptr; })) << "no warning box";
    EXPECT_EQ(box.caption, L"Ворнека");
    EXPECT_EQ(box.texts, std::vector<std::wstring>{L"Одна копия программы уже открыта.\r\nЗапуск нескольких копий программы невозможен."});
    for (HWND w : WindowsOf(second.Pid()))
      EXPECT_TRUE(w == box.window || ClassOf(w) == L"IME") << "the refused copy made a window " << Narrow(ClassOf(w));
    EXPECT_EQ(box.buttons, 1) << "more than one button";
    ASSERT_NE(box.ok, nullptr);
    PostMessageW(box.ok, BM_CLICK, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(second.WaitExit(15000, code)) << "the refused copy does not end";
    EXPECT_EQ(code, 0u);
  }
  EXPECT_TRUE(program_->Running());
  EXPECT_FALSE(HotKeyFree(MOD_CONTROL, 'P'));

  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
  EXPECT_TRUE(HotKeyFree(MOD_CONTROL, 'P'));
  bool utf16 = false;
  const std::vector<std::wstring> lines = SettingsLines(folder_ + L"\\Settings.ini", utf16);
  EXPECT_TRUE(utf16) << "the file lost its UTF-16 encoding";
  const std::vector<std::wstring> expected{
      L"[Screenshot]", L"SaveFormat=2", L"SavePath=" + shots, L"SaveFile=1", L"SaveClipboard=1", L"FormHint=1",
      L"AllMonitors=0", L"[Main]",      L"ShowLine=0",        L"AutoRun=0",  L"HotKey1=2",       L"HotKey2=80"};
  EXPECT_EQ(lines, expected);
}

// The overlay's own parts at the display's DPI (96, and 144 in its own
// run): with the cursor at (300, 250) the height read-out's black box lies
// at the left edge above its line, its text as tall as the scale makes it;
// the hint picture is centred at its scaled size; then the selection and
// the eraser marker (SelectRegion checks its outlines at the scale). The
// system's notice of another scale for the window, sent as it is when the
// window comes to lie on a monitor of another scale while every monitor
// keeps its own, leaves the overlay and its selection as they were (a real
// change of a monitor's scale cannot be made under Wine).
TEST_F(CaptureRun, OverlayPartsFollowTheDisplaysScale) {
  {
    std::ofstream ini((folder_ + L"\\Settings.ini").c_str(), std::ios::binary);
    ini << "[Main]\r\nShowLine=1\r\n[Screenshot]\r\nFormHint=1\r\nSaveFile=0\r\nSaveClipboard=0\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(MoveMouse(300, 250));
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());

  // The read-out: what is not the overlay's grey left of column 200 just
  // above the line (row 250) is its box, and the light pixels in it its text.
  const RECT area{0, 150, 200, 250};
  RECT box{}, ink{};
  const auto measure = [&] {
    const Pixels p = GrabScreen(area.left, area.top, area.right - area.left, area.bottom - area.top);
    box = {p.width, p.height, -1, -1};
    ink = box;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const std::uint32_t c = p.At(x, y);
        if (c == OverlayGrey()) continue;
        box = {std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x)),
               std::max(box.bottom, LONG(y))};
        if (Red(c) > 128) ink = {std::min(ink.left, LONG(x)), std::min(ink.top, LONG(y)), std::max(ink.right, LONG(x)),
                                 std::max(ink.bottom, LONG(y))};
      }
    }
    OffsetRect(&box, area.left, area.top);
    OffsetRect(&ink, area.left, area.top);
    return box.left == Scaled(5) && box.bottom == 250 - Scaled(5) - 1 && ink.right > ink.left;
  };
  EXPECT_TRUE(WaitUntil(measure)) << "no read-out box at its place; found left " << box.left << ", bottom "
                                  << box.bottom;
  EXPECT_EQ(box.bottom - box.top + 1, Scaled(21)) << "the box's height";
  // Left beside the program to look at (docs/overlay.md shows it).
  WriteBmp(folder_ + L"\\overlay-readout.bmp", GrabScreen(0, 170, 420, 110));
  // The text: capitals and digits of Tahoma bold at 11 pixels (8 point)
  // stand 8 pixels tall, 4 pixels of black before them.
  const int inkHeight = ink.bottom - ink.top + 1;
  EXPECT_GE(inkHeight, Scaled(7)) << "the text's height";
  EXPECT_LE(inkHeight, Scaled(9) + 1) << "the text's height";
  EXPECT_GE(ink.left - box.left, Scaled(4)) << "black before the text";
  EXPECT_LE(ink.left - box.left, Scaled(4) + Scaled(2)) << "black before the text";

  // The hint: its extent along the screen's middle row and column (clear
  // of the guide lines at row 250 and column 300).
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const Pixels row = GrabScreen(400, h / 2, w - 400, 1), column = GrabScreen(w / 2, 270, 1, h - 270);
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int x = 0; x < row.width; ++x)
    if (row.At(x, 0) != OverlayGrey()) (left < 0 ? left : right) = 400 + x;
  for (int y = 0; y < column.height; ++y)
    if (column.At(0, y) != OverlayGrey()) (top < 0 ? top : bottom) = 270 + y;
  EXPECT_EQ(left, (w - Scaled(587)) / 2) << "the hint's left edge";
  EXPECT_EQ(right - left + 1, Scaled(587)) << "the hint's width";
  EXPECT_EQ(top, (h - Scaled(293)) / 2) << "the hint's top edge";
  EXPECT_EQ(bottom - top + 1, Scaled(293)) << "the hint's height";

  ASSERT_NO_FATAL_FAILURE(SelectRegion());
  // Sent, not posted: when the call returns the window has handled it.
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(program_->Overlay(), WM_DPICHANGED, MAKEWPARAM(192, 192), 0, SMTO_ABORTIFHUNG,
                                  10000, &answer));
  EXPECT_TRUE(program_->OverlayShown()) << "the overlay closed though no monitor changed";
  EXPECT_FALSE(HotKeyFree(0, VK_RETURN)) << "the selection went though no monitor changed";
  Tap(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] {
    return !program_->OverlayShown() && HotKeyFree(0, VK_ESCAPE) && HotKeyFree(0, VK_RETURN);
  })) << "Esc does not close the overlay";
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// The command line: --capture arms a copy it starts, and a running copy
// from a second command (which ends with 0 and starts nothing); --help,
// --version and a mistyped option are answered in a box (the program has
// no console) and end with 0, 0 and 2, starting nothing.
TEST_F(CaptureRun, CommandLineArmsAndAnswers) {
  program_ = std::make_unique<ProgramUnderTest>(exe_, L"--capture");
  ASSERT_TRUE(program_->Started());
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); })) << "Esc does not hide the overlay";
  {
    ProgramUnderTest command(exe_, L"--capture");
    DWORD code = 1;
    ASSERT_TRUE(command.WaitExit(15000, code)) << "the command does not end";
    EXPECT_EQ(code, 0u);
    ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
    Tap(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); })) << "Esc does not hide the overlay";
  }
  const auto wide = [](const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), n);
    return text;
  };
  struct Case {
    const wchar_t* arguments;
    std::string text;
    DWORD code;
  };
  const Case cases[] = {{L"--help", vorneka::UsageText(), 0},
                        {L"--version", vorneka::VersionText(), 0},
                        {L"--captur", "unknown option '--captur'\n\n" + vorneka::UsageText(), 2}};
  for (const Case& c : cases) {
    ProgramUnderTest answer(exe_, c.arguments);
    ASSERT_TRUE(answer.Started());
    MessageBoxSeen box;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(answer.Pid())).window != nullptr; }))
        << "no box for " << Narrow(c.arguments);
    EXPECT_EQ(box.caption, L"vorneka") << Narrow(c.arguments);
    ASSERT_EQ(box.texts.size(), 1u) << Narrow(c.arguments);
    // The box's text control shows line breaks as CR LF or LF.
    std::wstring shown = box.texts[0];
    std::erase(shown, L'\r');
    EXPECT_EQ(shown, wide(c.text)) << Narrow(c.arguments);
    for (HWND w : WindowsOf(answer.Pid()))
      EXPECT_TRUE(w == box.window || ClassOf(w) == L"IME") << "the answering copy made a window " << Narrow(ClassOf(w));
    ASSERT_NE(box.ok, nullptr);
    PostMessageW(box.ok, BM_CLICK, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(answer.WaitExit(15000, code)) << Narrow(c.arguments) << " does not end";
    EXPECT_EQ(code, c.code) << Narrow(c.arguments);
  }
  EXPECT_FALSE(program_->OverlayShown());
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// The screen changes while a selection is up (a dock, another resolution):
// the system's notice (Wine's Xvfb cannot change its size, so the driver
// sends it as the system would) closes the overlay as Esc does, Esc and
// Enter released; the next arming is whole again.
TEST_F(CaptureRun, DisplayChangeClosesTheOverlay) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  ASSERT_NO_FATAL_FAILURE(SelectRegion());
  ASSERT_FALSE(HotKeyFree(0, VK_RETURN)) << "no selection fixed";
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  PostMessageW(program_->Overlay(), WM_DISPLAYCHANGE, 32, MAKELPARAM(w, h));
  EXPECT_TRUE(WaitUntil([&] {
    return !program_->OverlayShown() && HotKeyFree(0, VK_ESCAPE) && HotKeyFree(0, VK_RETURN);
  })) << "the overlay stays up after the screen changed";
  EXPECT_TRUE(WaitUntil([] { return ScreenPixel(100, 100) == PatternAt(100, 100); })) << "the frame stays on the screen";
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  Tap(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); }));
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// Two monitors side by side (run-e2e.sh's two heads: 1920 x 1080, then
// 800 x 600 to its right), the pattern over both. With AllMonitors off only
// the primary is dimmed and the second shows what it showed. With it on the
// overlay spans both, each dimmed, and for each drag of the table the BMP
// holds exactly the screen's pixels on the monitor where the drag started:
// one from the primary across its edge, which ends at the primary's last
// column, and one on the second monitor. The primary's comes first: under
// Xephyr's Xinerama Wine does not see the pointer come back from the second
// monitor to the primary.
TEST_F(CaptureRun, TwoMonitorsDimmedAndCapturedWhenTheSettingsAsk) {
  const RECT primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const RECT second{1920, 0, 2720, 600};
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "the display does not have two monitors";
  ASSERT_EQ(primary.right, 1920);
  ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2720);
  const POINT onSecond{2700, 580};
  const auto settings = [&](int allMonitors) {
    WriteUtf16File(folder_ + L"\\Settings.ini", L"[Screenshot]\r\nSaveFormat=2\r\nSavePath=" + folder_ +
                                                    L"\r\nAllMonitors=" + std::to_wstring(allMonitors) + L"\r\n");
  };

  settings(0);
  ASSERT_NO_FATAL_FAILURE(Start());
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  EXPECT_EQ(ScreenPixel(onSecond.x, onSecond.y), PatternAt(onSecond.x, onSecond.y))
      << "the second monitor is dimmed with the setting off";
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); }));
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());

  settings(1);
  ASSERT_NO_FATAL_FAILURE(Start());
  const MonitorDrag drags[] = {
      {"across the primary's edge", {1800, 300}, {2100, 400}, primary, {1801, 301, 1920, 400}},
      {"on the second monitor", {2000, 100}, {2300, 250}, second, {2001, 101, 2300, 250}},
  };
  for (const MonitorDrag& d : drags)
    ASSERT_NO_FATAL_FAILURE(CaptureOverEveryMonitor(d, {0, 0, 2720, 1080}, onSecond));
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// A monitor left of the primary (run-e2e.sh's heads "800x600 *1920x1080":
// Wine's primary is the second Xinerama head, the first lies at negative
// coordinates): the virtual screen starts at (-800, 0), and with
// AllMonitors=1 the overlay covers it from there, both monitors grey; drags
// on the primary, on the monitor left of it and from that one across its
// edge give exactly the screen's pixels.
TEST_F(CaptureRun, MonitorLeftOfThePrimaryDimmedAndCaptured) {
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "the display does not have two monitors";
  ASSERT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -800) << "no monitor left of the primary";
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  const RECT primary{0, 0, 1920, 1080}, left{-800, 0, 0, 600};
  WriteUtf16File(folder_ + L"\\Settings.ini",
                 L"[Screenshot]\r\nSaveFormat=2\r\nSavePath=" + folder_ + L"\r\nAllMonitors=1\r\n");
  ASSERT_NO_FATAL_FAILURE(Start());
  const MonitorDrag drags[] = {
      {"on the primary", {100, 100}, {300, 250}, primary, {101, 101, 300, 250}},
      {"on the monitor left of it", {-700, 100}, {-500, 250}, left, {-699, 101, -500, 250}},
      {"from the left one across its edge", {-100, 300}, {200, 400}, left, {-99, 301, 0, 400}},
  };
  for (const MonitorDrag& d : drags)
    ASSERT_NO_FATAL_FAILURE(CaptureOverEveryMonitor(d, {-800, 0, 1920, 1080}, {-20, 580}));
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// No settings file: the defaults (Ctrl+P, JPEG beside the program, hint and
// guide lines). The JPEG decodes to the pattern with the stroke, the
// clipboard holds the exact pixels, and "Выход" writes a new settings file
// with the ten keys in their order.
TEST_F(CaptureRun, JpegWithDefaultsFromHotKeyThenExitWritesNewSettings) {
  ASSERT_NO_FATAL_FAILURE(Start());

  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  ASSERT_NO_FATAL_FAILURE(SelectRegion());
  ASSERT_NO_FATAL_FAILURE(DrawStroke());
  const std::wstring file = Confirm(folder_, L"jpg");
  ASSERT_FALSE(file.empty());
  ExpectTimeStampedName(file.substr(folder_.size() + 1), L"jpg", before_, after_);
  std::string error;
  const Pixels picture = ReadJpeg(file, error);
  ASSERT_TRUE(error.empty()) << error;
  ExpectCapture(picture, Fidelity::Jpeg);
  ExpectCapture(ClipboardBitmap(), Fidelity::Exact);

  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
  bool utf16 = true;
  const std::vector<std::wstring> lines = SettingsLines(folder_ + L"\\Settings.ini", utf16);
  EXPECT_FALSE(utf16);
  const std::vector<std::wstring> expected{L"[Main]",          L"AutoRun=0",  L"HotKey1=2",
                                           L"HotKey2=80",      L"ShowLine=1", L"[Screenshot]",
                                           L"SaveFile=1",      L"SaveClipboard=1", L"FormHint=1",
                                           L"SavePath=" + folder_ + L"\\", L"SaveFormat=1", L"AllMonitors=0"};
  EXPECT_EQ(lines, expected);
}

// A save folder that does not exist: Enter ends in an error box captioned
// with the application title (the executable's name), the overlay
// closes all the same, and the program runs on: its hot key arms again.
TEST_F(CaptureRun, FailedCaptureShowsErrorBoxAndRunsOn) {
  const std::wstring missing = folder_ + L"\\missing";
  {
    std::ofstream ini((folder_ + L"\\Settings.ini").c_str(), std::ios::binary);
    ini << "[Screenshot]\r\nSaveClipboard=0\r\nSavePath=" << Narrow(missing) << "\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  ASSERT_NO_FATAL_FAILURE(SelectRegion());
  Tap(VK_RETURN);

  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND w : WindowsOf(program_->Pid()))
      if (ClassOf(w) == L"#32770" && IsWindowVisible(w)) box = w;
    return box != nullptr;
  })) << "no error box";
  EXPECT_EQ(TextOf(box), L"vorneka");  // the title: vorneka.exe up to its full stop
  std::wstring text;
  HWND ok = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == L"Button")
      ok = child;
    else if (!TextOf(child).empty())
      text = TextOf(child);
  }
  const std::wstring expected = L"Cannot create file \"" + missing + L"\\";
  EXPECT_EQ(text.substr(0, expected.size()), expected) << Narrow(text);
  EXPECT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); })) << "the overlay stays after the failure";
  ASSERT_NE(ok, nullptr);
  PostMessageW(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the error box does not close";

  EXPECT_TRUE(program_->Running());
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  Tap(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); }));
}

// Text in a code page, or nothing when a character does not fit it.
bool InCodePage(UINT codePage, const std::wstring& text, std::string& bytes) {
  BOOL lost = FALSE;
  const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), int(text.size()), nullptr, 0,
                                    nullptr, &lost);
  if (n <= 0 || lost) return false;
  bytes.assign(std::size_t(n), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), int(text.size()), bytes.data(), n, nullptr, &lost);
  return !lost;
}

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Windows whose code page has no Cyrillic (English: 1252). A copy in a
// folder named in Cyrillic (a user called Иван) writes its settings at
// exit; "????" in the file would name no folder and fail every capture
// after the restart, so the file is UTF-16LE and the capture after the
// restart lands in that folder. A file whose values all fit the code page
// ("Café") is written back byte for byte as it was.
TEST_F(CaptureRun, FolderOutsideTheCodePageSurvivesARestart) {
  ASSERT_EQ(GetACP(), 1252u) << "run with LC_ALL=C.UTF-8 (English)";

  // The copy's own folder is plain; the save folder it names is not, and
  // fits the code page.
  const std::wstring plain = folder_ + L"\\fits";
  const std::wstring cafe = folder_ + L"\\Caf\u00E9";
  std::string cafeBytes;
  ASSERT_TRUE(InCodePage(1252, cafe, cafeBytes));
  ASSERT_TRUE(CreateDirectoryW(plain.c_str(), nullptr)) << "error " << GetLastError();
  exe_ = plain + L"\\vorneka.exe";
  ASSERT_TRUE(CopyFileW(g_program.c_str(), exe_.c_str(), FALSE));
  const std::string fitting =
      "[Main]\r\nAutoRun=0\r\nHotKey1=2\r\nHotKey2=80\r\nShowLine=1\r\n[Screenshot]\r\nSaveFile=1\r\n"
      "SaveClipboard=1\r\nFormHint=1\r\nSavePath=" + cafeBytes + "\\\r\nSaveFormat=1\r\nAllMonitors=0\r\n";
  {
    std::ofstream ini((plain + L"\\Settings.ini").c_str(), std::ios::binary);
    ini << fitting;
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
  EXPECT_TRUE(FileBytes(plain + L"\\Settings.ini") == fitting) << "a file whose values fit was changed";

  const std::wstring ivan = folder_ + L"\\\u0418\u0432\u0430\u043D";  // Иван
  std::string unused;
  ASSERT_FALSE(InCodePage(CP_ACP, ivan, unused));
  ASSERT_TRUE(CreateDirectoryW(ivan.c_str(), nullptr)) << "error " << GetLastError();
  exe_ = ivan + L"\\vorneka.exe";
  ASSERT_TRUE(CopyFileW(g_program.c_str(), exe_.c_str(), FALSE));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
  bool utf16 = false;
  std::vector<std::wstring> lines = SettingsLines(ivan + L"\\Settings.ini", utf16);
  EXPECT_TRUE(utf16) << "the settings were written in the code page";
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"SavePath=" + ivan + L"\\"), lines.end())
      << "no SavePath naming the folder";

  ASSERT_NO_FATAL_FAILURE(Start());
  Chord(VK_CONTROL, 'P');
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  ASSERT_NO_FATAL_FAILURE(SelectRegion());
  const std::wstring file = Confirm(ivan, L"jpg");
  ASSERT_FALSE(file.empty()) << "no picture in the Cyrillic folder after the restart";
  std::string error;
  ReadJpeg(file, error);
  EXPECT_TRUE(error.empty()) << error;
  const std::string before = FileBytes(ivan + L"\\Settings.ini");
  ASSERT_NO_FATAL_FAILURE(EndSession());  // writes the settings as "Выход" does
  EXPECT_TRUE(FileBytes(ivan + L"\\Settings.ini") == before) << "the UTF-16LE file changed when written again";
}

std::wstring FolderOf(const std::wstring& file) { return file.substr(0, file.find_last_of(L'\\')); }

// Whether this user may make a new file in folder.
bool MayCreateFileIn(const std::wstring& folder) {
  HANDLE probe = CreateFileW((folder + L"\\probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  CloseHandle(probe);
  return true;
}

// A known folder's path, empty when there is none.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) result = path;
  CoTaskMemFree(path);
  return result;
}

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorneka";

// What the installer (vorneka-<version>-setup.exe /S, run by the package
// check before these cases) makes for the current user.
std::wstring InstalledProgram() { return KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Vorneka\\vorneka.exe"; }
std::wstring StartMenuShortcut() { return KnownFolder(FOLDERID_Programs) + L"\\Ворнека.lnk"; }
std::wstring UserSettings() { return KnownFolder(FOLDERID_RoamingAppData) + L"\\Vorneka\\Settings.ini"; }
bool Gone(const std::wstring& path) { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; }

// A shortcut's target, empty when it cannot be read.
std::wstring ShortcutTarget(const std::wstring& shortcut) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring target;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
          SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
        target = path;
      file->Release();
    }
    link->Release();
  }
  return target;
}

// Whether an NSIS uninstaller still runs: it goes on in a copy of itself in
// a folder ~nsu<n>.tmp of the temporary folder, which no handle of ours
// follows.
bool UninstallerRuns() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return true;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (process == nullptr) continue;
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, path, &size))
      found = std::wstring(path).find(L"\\~nsu") != std::wstring::npos;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return found;
}

std::wstring UninstallValue(const wchar_t* name) {
  wchar_t value[512] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return L"";
  return value;
}

class InstalledCopy : public CaptureRun {
 protected:
  // The copy's first capture lands in the Pictures folder and the settings
  // go to %APPDATA%\Vorneka, with nothing written beside the program.
  void CapturesIntoTheUsersFolders(const std::wstring& exe) {
    const std::wstring programFolder = FolderOf(exe);
    const std::wstring settings = UserSettings();
    const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
    ASSERT_FALSE(pictures.empty());
    ASSERT_TRUE(Gone(settings)) << "a settings file is there already";

    exe_ = exe;
    ASSERT_NO_FATAL_FAILURE(Start());
    Chord(VK_CONTROL, 'P');
    ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
    ASSERT_NO_FATAL_FAILURE(SelectRegion());
    const std::wstring file = Confirm(pictures, L"jpg");
    ASSERT_FALSE(file.empty()) << "no picture in " << Narrow(pictures);
    std::string error;
    ReadJpeg(file, error);
    EXPECT_TRUE(error.empty()) << error;

    ASSERT_NO_FATAL_FAILURE(EndSession());
    bool utf16 = true;
    const std::vector<std::wstring> lines = SettingsLines(settings, utf16);
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"SavePath=" + pictures + L"\\"), lines.end())
        << "no SavePath of the Pictures folder in " << Narrow(settings);
    EXPECT_EQ(OnlyFile(programFolder, L"*.ini"), L"");
    EXPECT_EQ(OnlyFile(programFolder, L"*.jpg"), L"");
  }

  // The silent uninstaller, run while the installed copy runs and its logon
  // entry is set, after the capture case (a picture and the settings
  // exist): the copy ends, and nothing of the program stays but the
  // pictures and, unless /REMOVESETTINGS asks otherwise, the settings.
  void UninstallsLeavingThePictures(bool removeSettings) {
    const std::wstring exe = InstalledProgram();
    const std::wstring folder = FolderOf(exe);
    const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
    ASSERT_NE(OnlyFile(pictures, L"*.jpg"), L"") << "the capture case runs first";
    ASSERT_FALSE(Gone(UserSettings())) << "the capture case runs first";
    const std::wstring logon = L"\"" + exe + L"\"";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"ProgramVorneka", REG_SZ, logon.c_str(),
                              DWORD((logon.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    exe_ = exe;
    ASSERT_NO_FATAL_FAILURE(Start());

    std::wstring command = L"\"" + folder + L"\\uninstall.exe\" /S";
    if (removeSettings) command += L" /REMOVESETTINGS";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    // The first process starts the uninstaller's copy and ends; the copy
    // does the work.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(WaitUntil([&] { return !program_->Running(); }, 30000)) << "the running copy was not ended";
    ASSERT_TRUE(WaitUntil([] { return !UninstallerRuns(); }, 30000)) << "the uninstaller does not end";
    EXPECT_TRUE(Gone(folder)) << Narrow(folder) << " stays";
    EXPECT_TRUE(Gone(StartMenuShortcut())) << "the shortcut stays";
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the uninstall entry stays";
    EXPECT_NE(RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"ProgramVorneka", RRF_RT_ANY, nullptr, nullptr, nullptr),
              ERROR_SUCCESS)
        << "the logon entry stays";
    EXPECT_NE(OnlyFile(pictures, L"*.jpg"), L"") << "the picture was removed";
    if (removeSettings) {
      EXPECT_TRUE(Gone(FolderOf(UserSettings()))) << Narrow(FolderOf(UserSettings())) << " stays";
    } else {
      EXPECT_FALSE(Gone(UserSettings())) << "the settings were removed unasked";
    }
  }
};

// The copy run where it was unpacked, from a folder the user may not write
// to (as under Program Files; the package check runs this case as an
// unprivileged user, whom Wine's files obey).
TEST_F(InstalledCopy, KeepsItsFilesInTheUsersFolders) {
  ASSERT_FALSE(MayCreateFileIn(FolderOf(g_program))) << "run this as a user who may not write beside the program";
  CapturesIntoTheUsersFolders(g_program);
}

// The copy the installer put in %LOCALAPPDATA%\Programs\Vorneka, started
// from the Start menu shortcut's target: an installed copy although the
// user may write to its folder (the uninstaller beside it says so).
TEST_F(InstalledCopy, FromTheInstallerStartsFromItsShortcutAndKeepsItsFilesInTheUsersFolders) {
  const std::wstring target = ShortcutTarget(StartMenuShortcut());
  ASSERT_EQ(target, InstalledProgram()) << "the shortcut " << Narrow(StartMenuShortcut());
  EXPECT_FALSE(Gone(FolderOf(target) + L"\\uninstall.exe"));
  EXPECT_EQ(UninstallValue(L"DisplayName"), L"Ворнека");
  EXPECT_EQ(UninstallValue(L"DisplayVersion"), L"1.1");
  EXPECT_EQ(UninstallValue(L"Publisher"), L"The Vorneka developers");
  EXPECT_EQ(UninstallValue(L"DisplayIcon"), target + L",0");
  EXPECT_EQ(UninstallValue(L"UninstallString"), L"\"" + FolderOf(target) + L"\\uninstall.exe\"");
  DWORD size = 0, bytes = sizeof size;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, L"EstimatedSize", RRF_RT_REG_DWORD, nullptr, &size, &bytes),
            ERROR_SUCCESS);
  EXPECT_GT(size, 100u) << "EstimatedSize, in KiB, holds at least the program";
  CapturesIntoTheUsersFolders(target);
}

TEST_F(InstalledCopy, UninstallerEndsTheRunningCopyAndKeepsPicturesAndSettings) { UninstallsLeavingThePictures(false); }

TEST_F(InstalledCopy, UninstallerAskedToRemoveSettingsLeavesOnlyThePictures) { UninstallsLeavingThePictures(true); }

// An administrator's Settings.ini that the user may write, in the same
// read-only folder (the package check puts it there): the copy keeps using
// it, and the session's end rewrites it in place, since no temporary file
// can be made beside it.
TEST_F(CaptureRun, PreparedWritableSettingsInAReadOnlyFolderAreRewrittenInPlace) {
  const std::wstring programFolder = FolderOf(g_program);
  ASSERT_FALSE(MayCreateFileIn(programFolder)) << "run this as a user who may not write beside the program";
  const std::wstring prepared = programFolder + L"\\Settings.ini";
  bool utf16 = true;
  ASSERT_EQ(SettingsLines(prepared, utf16), (std::vector<std::wstring>{L"[Main]", L"HotKey2=83"}))
      << "the check prepares Settings.ini with HotKey2=83 only";
  const std::wstring userSettings = KnownFolder(FOLDERID_RoamingAppData) + L"\\Vorneka\\Settings.ini";
  DeleteFileW(userSettings.c_str());

  exe_ = g_program;
  ASSERT_NO_FATAL_FAILURE(Start());
  Chord(VK_CONTROL, 'S');  // the prepared key
  ASSERT_NO_FATAL_FAILURE(WaitOverlayUp());
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); }));
  ASSERT_NO_FATAL_FAILURE(EndSession());

  const std::vector<std::wstring> lines = SettingsLines(prepared, utf16);
  EXPECT_EQ(lines.size(), 12u) << "the ten keys and two sections";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), L"HotKey2=83"), 1);
  EXPECT_EQ(GetFileAttributesW(userSettings.c_str()), INVALID_FILE_ATTRIBUTES) << "a second settings file was made";
  EXPECT_EQ(OnlyFile(programFolder, L"*.tmp"), L"");
}

}  // namespace
}  // namespace e2e

// Arguments after GoogleTest's own: the program under test and a work folder
// (Unix paths are taken as Wine's Z: drive shows them).
int main(int argc, char** argv) {
  // Screen coordinates in physical pixels on a scaled display too.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [gtest options] <vorneka.exe> <work folder>\n", argv[0]);
    return 2;
  }
  // The display's DPI as run-e2e.sh set it, or the checks prove nothing.
  if (const char* wanted = std::getenv("VORNEKA_E2E_DPI")) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi != std::atoi(wanted)) {
      std::fprintf(stderr, "the display has %d dpi, not %s\n", dpi, wanted);
      return 1;
    }
  }
  e2e::g_program = e2e::ToWindowsPath(argv[1]);
  e2e::g_work = e2e::ToWindowsPath(argv[2]);
  return RUN_ALL_TESTS();
}
