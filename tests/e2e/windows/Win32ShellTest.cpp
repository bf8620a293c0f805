// The rules of the Windows shell that need no window to check, run under
// Wine with the other unit tests: how the tray icon's mouse notifications
// become clicks (a double click is one click), the 8-bit code page codec
// of a new settings file, the start-with-system value in the registry, and
// what the folder browser's callback sends; and, with keys injected into
// Wine's input, how the hot keys, the keys' state and the clipboard behave.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "core/Image.h"
#include "forms/About/AboutLayout.h"
#include "forms/About/TForm_About.h"
#include "platform/win32/AboutDialog.h"
#include "platform/win32/AnsiCodePageCodec.h"
#include "platform/win32/IconFromImage.h"
#include "platform/win32/OverlayWindow.h"
#include "platform/win32/RegistryStartWithSystem.h"
#include "platform/win32/ShellFolderBrowser.h"
#include "platform/win32/TimerResolution.h"
#include "platform/win32/TrayIcon.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32HotKeys.h"
#include "platform/win32/Win32Input.h"
#include "resources/PngDecoder.h"

namespace vorneka::win32 {
namespace {

struct TrayCase {
  const char* name;
  std::vector<UINT> notifications;
  int clicks;
  int menus;
};

class TrayIconClicks : public testing::TestWithParam<TrayCase> {};

TEST_P(TrayIconClicks, CountsWhatTheUserDid) {
  TrayIcon icon(nullptr, WM_APP + 1, nullptr, u"vorneka");
  int clicks = 0, menus = 0;
  for (UINT n : GetParam().notifications) {
    const TrayIcon::Action a = icon.OnCallback(LPARAM(n));
    clicks += a == TrayIcon::Action::Click;
    menus += a == TrayIcon::Action::Menu;
  }
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(menus, GetParam().menus);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, TrayIconClicks,
    testing::Values(TrayCase{"Click", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}, 1, 0},
                    TrayCase{"DoubleClickIsOneClick", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 1, 0},
                    TrayCase{"TwoSeparateClicks", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}, 2, 0},
                    TrayCase{"ReleaseWithoutPress", {WM_LBUTTONUP}, 0, 0},
                    TrayCase{"RightPressDoesNothing", {WM_RBUTTONDOWN}, 0, 0},
                    TrayCase{"RightReleaseOpensMenu", {WM_RBUTTONDOWN, WM_RBUTTONUP}, 0, 1}),
    [](const testing::TestParamInfo<TrayCase>& info) { return info.param.name; });

TEST(AnsiCodePageCodec, KeepsAsciiAndMarksWhatTheCodePageLacks) {
  const AnsiCodePageCodec codec;
  EXPECT_EQ(codec.Encode(u"SavePath=C:\\Shots\\"), "SavePath=C:\\Shots\\");
  EXPECT_EQ(codec.Decode("HotKey2=80"), u"HotKey2=80");
  // No 8-bit code page holds a CJK ideograph: it becomes the default
  // character, and the text around it survives.
  EXPECT_EQ(codec.Encode(u"a\u4E00b"), "a?b");
  EXPECT_EQ(codec.Encode(u""), "");
  EXPECT_EQ(codec.Decode(""), u"");
}

// HKEY_CURRENT_USER redirected to a scratch key for the test's life, so the
// real Run key of the prefix is never touched.
class ScratchCurrentUser : public testing::Test {
 protected:
  static constexpr wchar_t kScratch[] = L"Software\\VornekaTest\\CurrentUser";
  static constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, scratch_), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(scratch_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
  }

  static bool RunKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // The value's type and text; type 0 when it is not there.
  static std::pair<DWORD, std::wstring> Value(const wchar_t* name) {
    wchar_t data[512] = {};
    DWORD size = sizeof data - sizeof(wchar_t), type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRun, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size) != ERROR_SUCCESS)
      return {0, L""};
    return {type, data};
  }

  HKEY scratch_ = nullptr;
};

TEST_F(ScratchCurrentUser, StartWithSystemWritesTheQuotedPathAndRemovesIt) {
  HKEY run = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &run, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(run);
  RegistryStartWithSystem startWithSystem;
  ASSERT_TRUE(startWithSystem.Write(u"ProgramVorneka", u"C:\\Program Files\\Ворнека\\vorneka.exe"));
  EXPECT_EQ(Value(L"ProgramVorneka"),
            (std::pair<DWORD, std::wstring>{REG_SZ, L"\"C:\\Program Files\\Ворнека\\vorneka.exe\""}));
  // Written again over the old value.
  ASSERT_TRUE(startWithSystem.Write(u"ProgramVorneka", u"D:\\vorneka.exe"));
  EXPECT_EQ(Value(L"ProgramVorneka").second, L"\"D:\\vorneka.exe\"");
  startWithSystem.Remove(u"ProgramVorneka");
  EXPECT_EQ(Value(L"ProgramVorneka").first, 0u);
  // Removing what is not there is no error.
  startWithSystem.Remove(u"ProgramVorneka");
  EXPECT_TRUE(RunKeyExists());
}

TEST_F(ScratchCurrentUser, StartWithSystemWithoutRunKeyFailsAndCreatesNothing) {
  RegistryStartWithSystem startWithSystem;
  EXPECT_FALSE(startWithSystem.Write(u"ProgramVorneka", u"C:\\vorneka.exe"));
  startWithSystem.Remove(u"ProgramVorneka");
  EXPECT_FALSE(RunKeyExists()) << "the Run key was created";
}

// The messages a window of the test's own receives from the callback.
struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Received> g_received;

LRESULT CALLBACK Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    g_received.push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(BrowseFolderCallback, SelectsTheStartFolderWhenTheBrowserOpensAndReturnsZero) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Recorder;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VornekaTestRecorder";
  RegisterClassW(&wc);
  HWND browser = CreateWindowW(L"VornekaTestRecorder", L"", WS_POPUP, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
  ASSERT_NE(browser, nullptr);
  const wchar_t start[] = L"C:\\Снимки";
  g_received.clear();
  EXPECT_EQ(BrowseFolderCallback(browser, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(start)), 0);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].message, 0x0467u);  // BFFM_SETSELECTIONW
  EXPECT_EQ(g_received[0].wParam, WPARAM(1));  // lParam is a path
  EXPECT_EQ(g_received[0].lParam, reinterpret_cast<LPARAM>(start));
  // No start folder: the selection is asked for with null.
  EXPECT_EQ(BrowseFolderCallback(browser, BFFM_INITIALIZED, 0, 0), 0);
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[1].lParam, 0);
  // Other notifications: nothing sent, 0 returned.
  EXPECT_EQ(BrowseFolderCallback(browser, BFFM_SELCHANGED, 0, reinterpret_cast<LPARAM>(start)), 0);
  EXPECT_EQ(BrowseFolderCallback(browser, BFFM_VALIDATEFAILEDW, 0, 0), 0);
  EXPECT_EQ(g_received.size(), 2u);
  DestroyWindow(browser);
}

// A plain top-level window of the test's own, hidden, that swallows input.
HWND MakeSinkWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VornekaTestSink";
  RegisterClassW(&wc);
  return CreateWindowW(L"VornekaTestSink", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
}

void Key(BYTE vk, bool down) { keybd_event(vk, 0, down ? 0 : KEYEVENTF_KEYUP, 0); }

// Pumps the thread's queue until a WM_TIMER of its own arrives: everything
// injected before the timer was set has been delivered by then.
std::vector<MSG> DrainInput(HWND window) {
  std::vector<MSG> seen;
  constexpr UINT_PTR kDone = 77;
  SetTimer(window, kDone, 200, nullptr);
  for (MSG msg; GetMessageW(&msg, nullptr, 0, 0);) {
    if (msg.message == WM_TIMER && msg.wParam == kDone) break;
    seen.push_back(msg);
    DispatchMessageW(&msg);
  }
  KillTimer(window, kDone);
  return seen;
}

// Holding the capture key makes the keyboard repeat its press; every key is
// registered to fire once per press, its modifiers kept. Wine ignores the
// no-repeat flag, so the flags handed to the system are what is checked.
struct Registration {
  HWND window;
  int id;
  UINT modifiers;
  UINT virtualKey;
};
std::vector<Registration> g_registrations;

BOOL WINAPI RecordRegistration(HWND window, int id, UINT modifiers, UINT virtualKey) {
  g_registrations.push_back({window, id, modifiers, virtualKey});
  return TRUE;
}

TEST(Win32HotKeys, RegistersEveryKeyWithoutRepeatAndWithItsModifiers) {
  HWND window = reinterpret_cast<HWND>(0x1234);
  Win32HotKeys hotKeys(window, &RecordRegistration);
  g_registrations.clear();
  const std::pair<int, int> keys[] = {{2, 'P'}, {1 | 4, 'Z'}, {0, VK_ESCAPE}, {0, VK_RETURN}};
  for (auto [modifiers, vk] : keys) EXPECT_TRUE(hotKeys.Register(vk, modifiers, vk));
  ASSERT_EQ(g_registrations.size(), std::size(keys));
  for (size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_registrations[i].window, window);
    EXPECT_EQ(g_registrations[i].id, keys[i].second);
    EXPECT_EQ(g_registrations[i].modifiers, UINT(keys[i].first) | MOD_NOREPEAT);
    EXPECT_EQ(g_registrations[i].virtualKey, UINT(keys[i].second));
  }
}

// A notification area that does not answer yet (the program started from
// the Run key at logon): the add is tried again on the host's timer until it
// succeeds or the retries are spent, and the icon is always removed at the
// end. The system's call is replaced by one that fails a given number of
// adds.
struct TrayLog {
  int failuresLeft = 0;
  int adds = 0;
  int deletes = 0;
};
TrayLog g_tray;

BOOL WINAPI FakeNotify(DWORD message, PNOTIFYICONDATAW) {
  if (message == NIM_DELETE) ++g_tray.deletes;
  if (message != NIM_ADD) return TRUE;
  ++g_tray.adds;
  if (g_tray.failuresLeft == 0) return TRUE;
  --g_tray.failuresLeft;
  return FALSE;
}

struct TrayRetryCase {
  const char* name;
  int failures;
  int adds;  // with 3 retries allowed
  bool added;
};

class TrayIconRetry : public testing::TestWithParam<TrayRetryCase> {};

TEST_P(TrayIconRetry, AddsUntilTheNotificationAreaAnswers) {
  HWND host = MakeSinkWindow();
  ASSERT_NE(host, nullptr);
  g_tray = TrayLog{GetParam().failures};
  {
    TrayIcon icon(host, WM_APP + 1, nullptr, u"vorneka", &FakeNotify, 10, 3);
    icon.Add();
    // Ticks are handed over until the timer is gone: a second's worth of
    // ticks beyond the last retry would show one that is still running.
    const ULONGLONG start = GetTickCount64();
    UINT_PTR sentinel = SetTimer(host, 1, 1000, nullptr);
    for (MSG msg; GetMessageW(&msg, nullptr, 0, 0);) {
      if (msg.message == WM_TIMER && msg.wParam == 1) break;
      if (msg.message == WM_TIMER) icon.OnTimer(msg.wParam);
      DispatchMessageW(&msg);
      if (GetTickCount64() - start > 10000) break;
    }
    KillTimer(host, sentinel);
    EXPECT_EQ(g_tray.adds, GetParam().adds);
    EXPECT_EQ(icon.Added(), GetParam().added);
  }
  EXPECT_EQ(g_tray.deletes, 1) << "the icon is removed once at the end, shown or not";
  DestroyWindow(host);
}

INSTANTIATE_TEST_SUITE_P(Logon, TrayIconRetry,
                         testing::Values(TrayRetryCase{"AnswersAtOnce", 0, 1, true},
                                         TrayRetryCase{"AnswersAtTheSecondRetry", 2, 3, true},
                                         TrayRetryCase{"NeverAnswers", 100, 4, false}),
                         [](const testing::TestParamInfo<TrayRetryCase>& info) { return info.param.name; });

// The notification calls with the icon each one carried, and the pictures
// a loader made.
std::vector<std::pair<DWORD, HICON>> g_iconCalls;
int g_iconsLoaded = 0;
BOOL WINAPI IconNotify(DWORD message, PNOTIFYICONDATAW data) {
  if (message == NIM_ADD || (message == NIM_MODIFY && (data->uFlags & NIF_ICON)))
    g_iconCalls.emplace_back(message, data->hIcon);
  return TRUE;
}
HICON MakeIcon(HWND) {
  ++g_iconsLoaded;
  return IconFromImage(Image(2, 2));
}

// The picture is loaded again, and shown, when the display's scale changes
// and when the notification area is re-created (Explorer restarted), not
// kept from the start, when the scale may have been another.
TEST(TrayIconPicture, LoadedAgainAtEachChangeOfScale) {
  HWND host = MakeSinkWindow();
  ASSERT_NE(host, nullptr);
  g_iconCalls.clear();
  g_iconsLoaded = 0;
  {
    TrayIcon icon(host, WM_APP + 1, &MakeIcon, u"vorneka", &IconNotify);
    icon.Add();
    icon.OnScaleChanged();
    icon.OnAreaRecreated();
    ASSERT_EQ(g_iconCalls.size(), 3u);
    EXPECT_EQ(g_iconCalls[0].first, DWORD(NIM_ADD));
    EXPECT_EQ(g_iconCalls[1].first, DWORD(NIM_MODIFY));
    EXPECT_EQ(g_iconCalls[2].first, DWORD(NIM_ADD));
    EXPECT_EQ(g_iconsLoaded, 3);
    EXPECT_NE(g_iconCalls[1].second, g_iconCalls[0].second) << "the scale's change showed the old picture";
    EXPECT_NE(g_iconCalls[2].second, g_iconCalls[1].second) << "the new area shows the old picture";
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(g_iconCalls[0].second, &info)) << "a replaced picture is not destroyed";
  }
  DestroyWindow(host);
}

// The program's loader gives the small-icon size of the window's display.
TEST(TrayIconPicture, AtTheDisplaysSmallIconSize) {
  HWND host = MakeSinkWindow();
  ASSERT_NE(host, nullptr);
  HICON icon = LoadSmallIconFor(GetModuleHandleW(nullptr), 2, host);
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  DestroyWindow(host);
}

// The tray's icon has a frame drawn for each small-icon size of 100 to 200 %:
// loaded at that size, it is that drawing, pixel for pixel, not another
// size stretched.
TEST(TrayIconResource, HasADrawnFrameForEachSmallIconSize) {
  for (int size : {16, 20, 24, 32}) {
    SCOPED_TRACE(size);
    std::ifstream in(VORNEKA_SOURCE_DIR "/resources/icon-" + std::to_string(size) + ".png", std::ios::binary);
    const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(png.empty());
    const Image drawn = pictures::DecodePng(png);
    HICON icon = LoadIconAt(GetModuleHandleW(nullptr), 2, size);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> pixels(std::size_t(size) * size);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, info.hbmColor, 0, UINT(size), pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    ASSERT_EQ(rows, size);
    int differing = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint32_t want = drawn.At(x, y), got = pixels[std::size_t(y) * size + x];
        differing += (want >> 24) == 0 ? (got >> 24) != 0 : got != want;
      }
    EXPECT_EQ(differing, 0);
  }
}

// Shift and Ctrl as they are now, not as this thread last took them from its
// queue: a key pressed while the thread reads no messages (another window
// had the keyboard, the overlay was busy) is seen, and so is its release.
TEST(Win32Input, ShiftAndCtrlAsTheyAreNow) {
  HWND window = MakeSinkWindow();
  ASSERT_NE(window, nullptr);
  Win32Screen screen;
  Win32Input input(screen);
  for (BYTE vk : {BYTE(VK_SHIFT), BYTE(VK_CONTROL)}) {
    SCOPED_TRACE(int(vk));
    DrainInput(window);
    EXPECT_FALSE(input.KeyDown(vk));
    Key(vk, true);
    EXPECT_TRUE(input.KeyDown(vk)) << "the press not yet read from the queue";
    DrainInput(window);
    Key(vk, false);
    EXPECT_FALSE(input.KeyDown(vk)) << "the release not yet read from the queue";
  }
  DrainInput(window);
  DestroyWindow(window);
}

// Another program holding the clipboard for a moment (a clipboard manager,
// history, a remote desktop) delays the copy instead of failing it.
TEST(Win32Clipboard, WaitsForAMomentaryHolder) {
  HWND owner = MakeSinkWindow();
  ASSERT_NE(owner, nullptr);
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([held] {
    HWND mine = MakeSinkWindow();
    if (OpenClipboard(mine)) {
      SetEvent(held);
      Sleep(400);
      CloseClipboard();
    }
    SetEvent(held);
    DestroyWindow(mine);
  });
  ASSERT_EQ(WaitForSingleObject(held, 10000), WAIT_OBJECT_0);
  Image picture(3, 2);
  Win32Clipboard clipboard(owner);
  std::u16string error;
  try {
    clipboard.SetImage(picture);
  } catch (const Error& e) {
    error = e.Text();
  }
  holder.join();
  CloseHandle(held);
  EXPECT_EQ(error, u"");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  DestroyWindow(owner);
}

// The pixels of a packed DIB on the clipboard in format, top row first, as
// 0xAARRGGBB (alpha 0xFF for a DIB without alpha); empty when it has none
// or is not 24 or 32 bits per pixel.
std::vector<Pixel> ClipboardDibPixels(UINT format, int& width, int& height) {
  std::vector<Pixel> out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE data = GetClipboardData(format)) {
    if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data))) {
      const int bits = header->biBitCount;
      width = header->biWidth;
      height = std::abs(header->biHeight);
      const bool bottomUp = header->biHeight > 0;
      std::size_t offset = header->biSize + header->biClrUsed * sizeof(RGBQUAD);
      if (header->biSize == sizeof(BITMAPINFOHEADER) && header->biCompression == BI_BITFIELDS) offset += 12;
      const auto* pixels = reinterpret_cast<const BYTE*>(header) + offset;
      const std::size_t stride = (std::size_t(width) * std::size_t(bits) / 8 + 3) / 4 * 4;
      if (bits == 24 || bits == 32) {
        for (int y = 0; y < height; ++y) {
          const BYTE* row = pixels + stride * std::size_t(bottomUp ? height - 1 - y : y);
          for (int x = 0; x < width; ++x) {
            const BYTE* p = row + std::size_t(x) * std::size_t(bits / 8);
            out.push_back(Argb(bits == 32 ? p[3] : 0xFF, p[2], p[1], p[0]));
          }
        }
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return out;
}

// A picture whose pixels carry mixed alpha (the strokes 255, the rest 0, as
// the composition leaves them) reaches the clipboard's DIB formats with
// every pixel opaque and its colours kept: programs that honour a 32-bit
// DIB's alpha would otherwise paste only the strokes.
TEST(Win32Clipboard, EveryPixelOpaqueInTheDibFormats) {
  HWND owner = MakeSinkWindow();
  ASSERT_NE(owner, nullptr);
  // More rows than one band of the copy, and an odd width.
  Image picture(7, 150);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      picture.Row(y)[x] =
          Argb((x + y) % 3 == 0 ? 0xFF : 0x00, std::uint8_t(x * 30), std::uint8_t(y), std::uint8_t(255 - y));
  Win32Clipboard clipboard(owner);
  clipboard.SetImage(picture);
  for (UINT format : {UINT(CF_DIB), UINT(CF_DIBV5)}) {
    SCOPED_TRACE(format == CF_DIB ? "CF_DIB" : "CF_DIBV5");
    int width = 0, height = 0;
    const std::vector<Pixel> read = ClipboardDibPixels(format, width, height);
    ASSERT_EQ(width, picture.Width());
    ASSERT_EQ(height, picture.Height());
    ASSERT_EQ(read.size(), std::size_t(width) * std::size_t(height));
    int notOpaque = 0, wrongColour = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Pixel got = read[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        notOpaque += AlphaOf(got) != 0xFF;
        wrongColour += ColourOf(got) != ColourOf(picture.Row(y)[x]);
      }
    }
    EXPECT_EQ(notOpaque, 0);
    EXPECT_EQ(wrongColour, 0);
  }
  DestroyWindow(owner);
}

// The system timer's resolution as fakes of timeBeginPeriod and
// timeEndPeriod see it: the periods asked for and given back.
struct PeriodCalls {
  std::vector<UINT> begun, ended;
  UINT beginResult = 0;
};
PeriodCalls g_periods;
UINT WINAPI FakeBeginPeriod(UINT ms) {
  g_periods.begun.push_back(ms);
  return g_periods.beginResult;
}
UINT WINAPI FakeEndPeriod(UINT ms) {
  g_periods.ended.push_back(ms);
  return 0;
}

// 1 ms asked for when the overlay shows (once, also when it is shown again
// while up) and given back when it hides, once; an overlay destroyed while
// shown gives it back too. Wine keeps no system-wide resolution to read, so
// the calls are what is checked.
TEST(OverlayTimerResolution, OneMillisecondOnlyWhileShown) {
  g_periods = {};
  const ErrorBox errors(u"vorneka");
  {
    OverlayWindow overlay(errors, u"Ворнека", std::make_unique<TimerResolution>(&FakeBeginPeriod, &FakeEndPeriod));
    EXPECT_TRUE(g_periods.begun.empty()) << "raised before the overlay shows";
    overlay.Show();
    overlay.Show();
    EXPECT_EQ(g_periods.begun, std::vector<UINT>{1});
    EXPECT_TRUE(g_periods.ended.empty());
    overlay.Hide();
    overlay.Hide();
    EXPECT_EQ(g_periods.ended, std::vector<UINT>{1});
    overlay.Show();
    EXPECT_EQ(g_periods.begun, (std::vector<UINT>{1, 1}));
  }
  EXPECT_EQ(g_periods.ended, (std::vector<UINT>{1, 1})) << "not given back when the shown overlay went";
}

// A refused raise is not given back.
TEST(OverlayTimerResolution, RefusedRaiseIsNotGivenBack) {
  g_periods = {};
  g_periods.beginResult = 97;  // TIMERR_NOCANDO
  {
    TimerResolution resolution(&FakeBeginPeriod, &FakeEndPeriod);
    resolution.Raise();
    EXPECT_FALSE(resolution.Raised());
    resolution.Restore();
  }
  EXPECT_EQ(g_periods.begun, std::vector<UINT>{1});
  EXPECT_TRUE(g_periods.ended.empty());
}

// The folder browser's choice comes back as its file-system path, taken
// without SHGetPathFromIDListW's MAX_PATH buffer (a deeper folder came back
// as a silent cancel; Wine's shell names no folder that deep, so only the
// path's way is checked here); a virtual folder has none.
TEST(FolderPathOf, FolderWholeAndVirtualFolderNone) {
  wchar_t temp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"Ворнека снимки";
  CreateDirectoryW(folder.c_str(), nullptr);
  PIDLIST_ABSOLUTE item = ILCreateFromPathW(folder.c_str());
  ASSERT_NE(item, nullptr);
  std::u16string path;
  EXPECT_TRUE(FolderPathOf(item, path));
  EXPECT_EQ(std::wstring(path.begin(), path.end()), folder);
  ILFree(item);
  RemoveDirectoryW(folder.c_str());

  PIDLIST_ABSOLUTE computer = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)));
  path = u"kept";
  EXPECT_FALSE(FolderPathOf(computer, path));
  ILFree(computer);
}

class NoAddressOpener final : public IAddressOpener {
 public:
  void Open(const std::u16string&) override {}
};

// How many pixels of window's area on the screen have colour.
int PixelsOf(HWND window, COLORREF colour) {
  RECT r{};
  GetWindowRect(window, &r);
  HDC screen = GetDC(nullptr);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += GetPixel(screen, x, y) == colour;
  ReleaseDC(nullptr, screen);
  return n;
}

// The system's text colour changed while the About dialog is open (high
// contrast switched on, another scheme chosen): its labels are painted in
// the new colour, not the one of the moment the dialog was made.
TEST(DialogColours, FollowTheSystemsColoursWhileOpen) {
  HWND owner = MakeSinkWindow();
  ASSERT_NE(owner, nullptr);
  const ErrorBox errors(u"vorneka");
  NoAddressOpener opener;
  TForm_About form(opener, u"https://vorneka.example/");
  AboutDialog dialog(errors, owner);
  dialog.Attach(form);
  dialog.Show();
  const layout::Form& layout = AboutLayout();
  int id = 0;
  for (std::size_t i = 0; i < layout.components.size(); ++i)
    if (layout.components[i].name == "Label_Caption") id = 100 + int(i);
  HWND label = GetDlgItem(dialog.Handle(), id);
  ASSERT_NE(label, nullptr);
  const auto pump = [] {
    for (MSG msg; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&msg);
  };
  const COLORREF before = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF scheme = RGB(10, 200, 30);
  const auto painted = [&](COLORREF colour) {
    const ULONGLONG end = GetTickCount64() + 5000;
    for (;;) {
      pump();
      if (PixelsOf(label, colour) > 20) return true;
      if (GetTickCount64() >= end) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  };
  ASSERT_TRUE(painted(before)) << "the label is not painted in the text colour";
  const INT element = COLOR_WINDOWTEXT;
  ASSERT_TRUE(SetSysColors(1, &element, &scheme));
  struct Restore {
    COLORREF colour;
    ~Restore() {
      const INT e = COLOR_WINDOWTEXT;
      SetSysColors(1, &e, &colour);
    }
  } restore{before};
  EXPECT_TRUE(painted(scheme)) << "the label keeps the colour of the start";
  dialog.Hide();
  DestroyWindow(owner);
}

}  // namespace
}  // namespace vorneka::win32
