// The settings dialog, the folder picker and the About dialog of
// vorneka.exe under Wine, played as a user plays them: opened from the tray
// menu, clicked with the mouse on the X side, typed into with SendInput
// (Desktop.h says why each way). Checked: every control at its place and
// size for the display's DPI with its text not cut off, the hot key changed
// to Alt+S with real key input, the tray menu's shortcut text, the Run
// value, the settings file at exit,
// the error box when the Run key is missing, the folder picker's choice and
// cancel, and the About link's colours on the screen.
//
// The controls are found by their identifiers: the shell gives each
// component of a layout the identifier 100 + its row in the layout table.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Desktop.h"
#include "DialogsTest.h"
#include "PatternWindow.h"
#include "Pixels.h"
#include "ProgramUnderTest.h"
#include "Wait.h"
#include "forms/About/AboutLayout.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"

namespace e2e {
namespace {

using vorneka::layout::Component;
using vorneka::layout::Kind;

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kUserShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += c < 128 ? char(c) : '?';
  return s;
}

std::wstring WideOf(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

int Scale(int length, int dpi) { return MulDiv(length, dpi, 96); }

// The Run value "ProgramVorneka", or "(none)".
std::wstring RunValue() {
  wchar_t data[1024] = {};
  DWORD size = sizeof data - sizeof(wchar_t), type = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"ProgramVorneka", RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
    return L"(none)";
  return type == REG_SZ ? std::wstring(data) : L"(not REG_SZ)";
}

void SetDesktopFolder(const std::wstring& path) {
  for (const wchar_t* key : {kShellFolders, kUserShellFolders})
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Desktop", REG_SZ, path.c_str(),
                    DWORD((path.size() + 1) * sizeof(wchar_t)));
}

std::vector<std::wstring> FileLines(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::wstring> lines;
  std::wstring line;
  for (char c : bytes) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += wchar_t(static_cast<unsigned char>(c));
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
  for (const std::wstring& l : lines)
    if (l == line) return true;
  return false;
}

// A control's text: GetWindowText does not ask another process's window.
std::wstring ControlText(HWND w) {
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
  return std::wstring(text, copied);
}

RECT ScreenRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

POINT Centre(HWND w) {
  const RECT r = ScreenRect(w);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The pixels of window once it is on the screen (its middle no longer the
// pattern beneath) and they have stopped changing.
Pixels SettledPixels(HWND window) {
  const RECT r = ScreenRect(window);
  const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  Pixels last, now;
  int alike = 0;
  WaitUntil(
      [&] {
        last = now;
        now = GrabScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
        alike = now.rgb == last.rgb && ScreenPixel(midX, midY) != PatternAt(midX, midY) ? alike + 1 : 0;
        return alike >= 10;
      },
      5000);
  return now;
}

// A popup menu of the driver's own with the tray menu's four items, the
// first with shortcut, shown at `at` as the tray menu is shown; its pixels.
Pixels OwnMenuPixels(POINT at, const std::wstring& shortcut) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, (L"Сделать скриншот\t" + shortcut).c_str());
  AppendMenuW(menu, MF_STRING, 2, L"Настройки");
  AppendMenuW(menu, MF_STRING, 3, L"О программе");
  AppendMenuW(menu, MF_STRING, 4, L"Выход");
  HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  static Pixels grabbed;
  grabbed = Pixels{};
  // The menu's own loop runs the thread's timer: it reads the open menu and
  // closes it.
  static bool busy;
  busy = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    // The wait inside runs this timer again: once is enough.
    if (busy || grabbed.width != 0) return;
    if (HWND open = OpenMenuWindow()) {
      busy = true;
      grabbed = SettledPixels(open);
      Tap(VK_ESCAPE);  // closed as a user closes it
    }
  });
  SetForegroundWindow(owner);
  TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner, nullptr);
  KillTimer(nullptr, timer);
  PostMessageW(owner, WM_NULL, 0, 0);
  WaitUntil([] { return OpenMenuWindow() == nullptr; });
  DestroyWindow(owner);
  DestroyMenu(menu);
  return grabbed;
}

}  // namespace

// Wine lets no process read another's menu: the tray menu's pixels are
// compared with those of the same menu made here with the shortcut text.
void DialogRun::ExpectTrayMenuShortcut(const std::wstring& shortcut) {
  HWND tray = WineTrayWindow();
  ASSERT_NE(tray, nullptr);
  const POINT icon = FirstTrayIconCentre(tray);
  ASSERT_TRUE(MoveMouse(icon.x + 300, icon.y + 300));
  ASSERT_TRUE(Click(icon.x, icon.y, true)) << "cannot click the tray icon";
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the tray menu does not open";
  const Pixels shown = SettledPixels(menu);
  const RECT r = ScreenRect(menu);
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() == nullptr; })) << "the tray menu stays open";
  const Pixels own = OwnMenuPixels(POINT{r.left, r.top}, shortcut);
  if (own.rgb != shown.rgb) {
    WriteBmp(folder_ + L"\\tray-menu.bmp", shown);
    WriteBmp(folder_ + L"\\expected-menu.bmp", own);
  }
  EXPECT_TRUE(own.width == shown.width && own.height == shown.height && own.rgb == shown.rgb)
      << "the tray menu (" << shown.width << " x " << shown.height << ") does not read \"" << Narrow(shortcut)
      << "\" (" << own.width << " x " << own.height << ")";
}

// The notification area's balloon, when one shows.
static HWND Balloon() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND w, LPARAM p) {
        if (ClassOf(w) == L"tooltips_class32" && IsWindowVisible(w)) *reinterpret_cast<HWND*>(p) = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// ---- DialogRun ------------------------------------------------------------------

void DialogRun::SetUp() {
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  folder_ = g_work + L"\\" + std::wstring(name.begin(), name.end());
  MakeEmptyFolder(folder_);
  exe_ = folder_ + L"\\vorneka.exe";
  ASSERT_TRUE(CopyFileW(g_program.c_str(), exe_.c_str(), FALSE)) << "cannot copy the program";
  SetFirstStartNoticeGiven(true);
  // A Run key without the program's value, as on a fresh account.
  HKEY run = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &run, nullptr),
            ERROR_SUCCESS);
  RegDeleteValueW(run, L"ProgramVorneka");
  RegCloseKey(run);
  pattern_ = std::make_unique<PatternWindow>();
  ASSERT_TRUE(WaitUntil([] { return ScreenPixel(200, 150) == PatternAt(200, 150); })) << "pattern not on screen";
  HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // run-e2e.sh names the DPI it set; the checks are only worth it at that one.
  if (const char* wanted = std::getenv("VORNEKA_E2E_DPI")) {
    ASSERT_EQ(dpi_, std::atoi(wanted));
  }
}

void DialogRun::TearDown() {
  if (HasFailure())
    WriteBmp(folder_ + L"\\failure-screen.bmp",
             GrabScreen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  program_.reset();
  HKEY run = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &run, nullptr) ==
      ERROR_SUCCESS) {
    RegDeleteValueW(run, L"ProgramVorneka");
    RegCloseKey(run);
  }
}

void DialogRun::Start() {
  program_ = std::make_unique<ProgramUnderTest>(exe_);
  ASSERT_TRUE(program_->Started()) << "vorneka.exe did not start";
  ASSERT_TRUE(WaitUntil([&] { return WineTrayWindow() != nullptr && program_->Overlay() != nullptr; }))
      << "no tray icon or no overlay window";
  ASSERT_TRUE(program_->WaitReady(15000)) << "the program does not reach its message loop";
}

void DialogRun::ChooseFromTrayMenu(int item) {
  HWND tray = WineTrayWindow();
  ASSERT_NE(tray, nullptr);
  const POINT icon = FirstTrayIconCentre(tray);
  // The pointer comes to the icon from elsewhere, as a hand brings it:
  // Wine's tray takes no second right click where the pointer stayed since
  // the menu it opened was closed.
  ASSERT_TRUE(MoveMouse(icon.x + 300, icon.y + 300));
  ASSERT_TRUE(Click(icon.x, icon.y, true)) << "cannot click the tray icon";
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the tray menu does not open";
  // Wine lists the menu as visible before X has mapped it; a click before
  // then lands on the window beneath. Wait until it shows on the screen.
  SettledPixels(menu);
  const RECT r = ScreenRect(menu);
  // Four items of equal height.
  const int itemHeight = (r.bottom - r.top) / 4;
  const auto closed = [] { return OpenMenuWindow() == nullptr; };
  // A click the menu still missed is given again, as a user would.
  for (int attempt = 0; attempt < 3 && !closed(); ++attempt) {
    ASSERT_TRUE(Click((r.left + r.right) / 2, r.top + itemHeight * item + itemHeight / 2));
    if (WaitUntil(closed, 4000)) return;
  }
  ASSERT_TRUE(closed()) << "the tray menu stays open";
}

HWND DialogRun::WaitDialog(const wchar_t* caption) {
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND w : WindowsOf(program_->Pid()))
      if (ClassOf(w) == L"VornekaDialog" && TextOf(w) == caption && IsWindowVisible(w)) found = w;
    return found != nullptr;
  });
  return found;
}

HWND DialogRun::Control(HWND dialog, const vorneka::layout::Form& form, std::string_view name) {
  for (std::size_t i = 0; i < form.components.size(); ++i) {
    if (form.components[i].name != name) continue;
    struct Search {
      int id;
      HWND found;
    } search{100 + int(i), nullptr};
    EnumChildWindows(
        dialog,
        [](HWND w, LPARAM p) {
          auto* s = reinterpret_cast<Search*>(p);
          if (GetDlgCtrlID(w) == s->id) s->found = w;
          return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  return nullptr;
}

HWND DialogRun::WaitErrorBox() {
  HWND box = nullptr;
  WaitUntil([&] {
    for (HWND w : WindowsOf(program_->Pid()))
      if (ClassOf(w) == L"#32770" && IsWindowVisible(w) && TextOf(w) == L"vorneka") box = w;
    return box != nullptr;
  });
  return box;
}

std::wstring DialogRun::BoxText(HWND box, HWND* ok) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == L"Button")
      *ok = child;
    else if (!TextOf(child).empty())
      text = TextOf(child);
  }
  return text;
}

void DialogRun::ExitFromTrayMenu() {
  ChooseFromTrayMenu(3);
  DWORD code = 1;
  ASSERT_TRUE(program_->WaitExit(15000, code)) << "the program does not end after \"Выход\"";
  EXPECT_EQ(code, 0u);
}

// Every component at its place and size for dpi, in its window's parent
// (a group box's contents sit in the group box's parent); every text in
// Tahoma at the scaled height fits its control, a group box's caption
// within the 7 pixels Wine's frame keeps on either side; the client area
// is the layout's, scaled (no text here needs the dialog to grow).
void DialogRun::ExpectLaidOut(HWND dialog, const vorneka::layout::Form& form) {
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, Scale(form.clientWidth, dpi_));
  EXPECT_EQ(client.bottom, Scale(form.clientHeight, dpi_));
  HDC dc = CreateCompatibleDC(nullptr);
  struct Placed {
    const Component* component;
    HWND window;
    RECT rect;     // in its window's parent
    POINT at;      // the expected top left
    SIZE text;
    int lineHeight;
  };
  std::vector<Placed> placed;
  for (const Component& c : form.components) {
    HWND w = Control(dialog, form, c.name);
    ASSERT_NE(w, nullptr) << "no window for " << c.name;
    if (c.kind == Kind::TabSheet) continue;
    RECT r = ScreenRect(w);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    int left = Scale(c.bounds.left, dpi_), top = Scale(c.bounds.top, dpi_);
    for (const Component* p = form.Find(c.parent); p && p->kind == Kind::GroupBox; p = form.Find(p->parent)) {
      left += Scale(p->bounds.left, dpi_);
      top += Scale(p->bounds.top, dpi_);
    }
    // The text in the layout's font at this DPI.
    HFONT font = CreateFontW(-Scale(c.font.height, dpi_), 0, 0, 0, c.font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = WideOf(c.text);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(font);
    if (c.kind == Kind::Label) {
      // A label whose text would run into an earlier one on its row
      // starts 6 pixels (at 96 dpi) after it; labels never overlap.
      for (const Placed& o : placed) {
        if (o.component->kind != Kind::Label) continue;
        const bool sameRow = GetParent(o.window) == GetParent(w) && o.rect.top < r.bottom && r.top < o.rect.bottom;
        if (sameRow && o.rect.left < left && o.rect.right + Scale(6, dpi_) > left) left = o.rect.right + Scale(6, dpi_);
        RECT overlap{};
        EXPECT_FALSE(GetParent(o.window) == GetParent(w) && IntersectRect(&overlap, &o.rect, &r))
            << c.name << " overlaps a label";
      }
    }
    placed.push_back({&c, w, r, POINT{left, top}, size, int(metrics.tmHeight)});
  }
  // Labels level in the table stay level: with the one pushed furthest.
  for (Placed& a : placed)
    for (const Placed& b : placed)
      if (a.component->kind == Kind::Label && b.component->kind == Kind::Label &&
          a.component->parent == b.component->parent && a.component->bounds.left == b.component->bounds.left)
        a.at.x = std::max(a.at.x, b.at.x);
  for (const Placed& p : placed) {
    const Component& c = *p.component;
    const int width = p.rect.right - p.rect.left, height = p.rect.bottom - p.rect.top;
    EXPECT_EQ(p.rect.left, p.at.x) << c.name;
    EXPECT_EQ(p.rect.top, p.at.y) << c.name;
    if (c.kind == Kind::Label) {
      // A label sizes itself to its text, never smaller than its box.
      EXPECT_EQ(width, std::max(int(p.text.cx), c.Has(vorneka::layout::kAutoSize) ? 0 : Scale(c.bounds.width, dpi_)))
          << c.name;
    } else if (c.kind == Kind::GroupBox) {
      // A group box wide enough for its caption within its frame.
      EXPECT_EQ(width, std::max(Scale(c.bounds.width, dpi_), int(p.text.cx) + 2 * Scale(7, dpi_))) << c.name;
      EXPECT_EQ(height, Scale(c.bounds.height, dpi_)) << c.name;
    } else {
      EXPECT_EQ(width, Scale(c.bounds.width, dpi_)) << c.name;
      EXPECT_EQ(height, Scale(c.bounds.height, dpi_)) << c.name;
    }
    if (c.text.empty()) continue;
    // Room the control's own drawing takes beside the text: the check
    // mark's box and gap, a button's frame, a group box's frame on either
    // side of its caption (7 pixels at every DPI under Wine).
    int reserved = 0;
    if (c.kind == Kind::CheckBox || c.kind == Kind::RadioButton) reserved = Scale(16, dpi_);
    if (c.kind == Kind::Button) reserved = Scale(4, dpi_);
    if (c.kind == Kind::GroupBox) reserved = 2 * 7;
    EXPECT_LE(p.text.cx + reserved, width) << c.name << ": the text is cut off (" << p.text.cx << " + " << reserved
                                           << " > " << width << ")";
    if (c.kind == Kind::Label) {
      EXPECT_LE(p.lineHeight, height) << c.name << ": the text is cut off";
    }
  }
  DeleteDC(dc);
}

void DialogRun::SavePicture(HWND dialog, const wchar_t* name) {
  // The client area (without a window manager Wine draws no frame), once
  // the window has painted everything: twenty grabs in a row alike.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r{};
  GetClientRect(dialog, &r);
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&r), 2);
  Pixels last;
  Pixels now = GrabScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
  int alike = 0;
  WaitUntil([&] {
    last = now;
    now = GrabScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
    alike = now.rgb == last.rgb ? alike + 1 : 0;
    return alike >= 20;
  }, 5000);
  WriteBmp(folder_ + L"\\" + name, now);
}

// ---- Cases ----------------------------------------------------------------------

// The dialog from the tray menu, laid out for the display; Ctrl+P changed to
// Alt+S with real keys (a digit and Backspace change nothing, Alt+D shows
// D), start with
// the system ticked, OK with Enter. Alt+S arms the overlay, Ctrl+P is free,
// the Run value is the quoted path, and "Выход" writes the new keys.
TEST_F(DialogRun, SettingsChangeHotKeyAndStartWithSystem) {
  const vorneka::layout::Form& form = vorneka::SettingsProgramLayout();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExpectTrayMenuShortcut(L"Ctrl+P"));
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  HWND dialog = WaitDialog(L"Настройки");
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  ASSERT_NO_FATAL_FAILURE(ExpectLaidOut(dialog, form));
  // Centred on the work area.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT outer = ScreenRect(dialog);
  EXPECT_EQ(outer.left, (work.right - work.left - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (work.bottom - work.top - (outer.bottom - outer.top)) / 2);

  // Tab order: the page control, the shown page's controls (of a radio
  // group only the checked button), OK, Отмена, and round again.
  std::vector<std::string> order;
  HWND first = Control(dialog, form, "PageControl1");
  HWND at_ = first;
  do {
    for (const Component& c : form.components)
      if (Control(dialog, form, c.name) == at_) order.emplace_back(c.name);
    at_ = GetNextDlgTabItem(dialog, at_, FALSE);
  } while (at_ && at_ != first && order.size() < 20);
  EXPECT_EQ(order, (std::vector<std::string>{"PageControl1", "CheckBox_AutoRun", "CheckBox_FormHint",
                                             "RadioButton_Ctrl", "Edit_HotKey", "CheckBox_ShowLine", "Button_Save",
                                             "Button_Cancel"}));

  HWND edit = Control(dialog, form, "Edit_HotKey");
  HWND alt = Control(dialog, form, "RadioButton_Alt");
  HWND autoRun = Control(dialog, form, "CheckBox_AutoRun");
  EXPECT_EQ(ControlText(edit), L"P");
  EXPECT_EQ(SendMessageW(Control(dialog, form, "RadioButton_Ctrl"), BM_GETCHECK, 0, 0), BST_CHECKED);

  POINT at = Centre(alt);
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(alt, BM_GETCHECK, 0, 0) == BST_CHECKED; })) << "Alt not chosen";
  at = Centre(autoRun);
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(autoRun, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  // "Настройки" again while it is open only brings it to the front: the
  // choices stay, the place too.
  const RECT placed = ScreenRect(dialog);
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; })) << "the dialog is not in front";
  EXPECT_EQ(SendMessageW(alt, BM_GETCHECK, 0, 0), BST_CHECKED) << "the dialog was reloaded";
  EXPECT_EQ(SendMessageW(autoRun, BM_GETCHECK, 0, 0), BST_CHECKED) << "the dialog was reloaded";
  const RECT now = ScreenRect(dialog);
  EXPECT_TRUE(EqualRect(&placed, &now)) << "the dialog moved";
  at = Centre(edit);
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; })) << "the dialog is not in front";
  Tap(VK_ESCAPE);  // does nothing: the keys after it still reach the field
  Tap('5');
  Tap(VK_BACK);
  // Alt with a letter chooses the letter too (no menu, no beep).
  Chord(VK_MENU, 'D');
  ASSERT_TRUE(WaitUntil([&] { return ControlText(edit) == L"D"; })) << "the field shows " << Narrow(ControlText(edit));
  Tap('S');
  ASSERT_TRUE(WaitUntil([&] { return ControlText(edit) == L"S"; })) << "the field shows " << Narrow(ControlText(edit));
  Tap('7');
  Tap(VK_DELETE);
  SavePicture(dialog, L"settings-dialog.bmp");
  Tap(VK_RETURN);  // OK, the default button
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK does not close the dialog";

  EXPECT_TRUE(HotKeyFree(MOD_CONTROL, 'P')) << "Ctrl+P is still held";
  EXPECT_FALSE(HotKeyFree(MOD_ALT, 'S')) << "Alt+S is not registered";
  EXPECT_EQ(RunValue(), L"\"" + exe_ + L"\"");
  Chord(VK_MENU, 'S');
  ASSERT_TRUE(WaitUntil([&] { return program_->OverlayShown() && program_->OverlayAlpha() == 150; }))
      << "Alt+S does not arm the overlay";
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !program_->OverlayShown(); }));
  ASSERT_NO_FATAL_FAILURE(ExpectTrayMenuShortcut(L"Alt+S"));

  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
  const std::vector<std::wstring> lines = FileLines(folder_ + L"\\Settings.ini");
  EXPECT_TRUE(Contains(lines, L"HotKey1=1"));
  EXPECT_TRUE(Contains(lines, L"HotKey2=83"));
  EXPECT_TRUE(Contains(lines, L"AutoRun=1"));
}

// No Run key: OK shows "Failed to set data for 'ProgramVorneka'" and the
// dialog stays open with the capture hot key released (OK stopped before
// registering it); Enter with the focus on "Отмена" hides it. The session's end writes the
// settings file as "Выход" would (the changed values are in the record).
TEST_F(DialogRun, MissingRunKeyShowsErrorAndKeepsDialogOpen) {
  const vorneka::layout::Form& form = vorneka::SettingsProgramLayout();
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, kRunKey), ERROR_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  HWND dialog = WaitDialog(L"Настройки");
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  HWND autoRun = Control(dialog, form, "CheckBox_AutoRun");
  POINT at = Centre(autoRun);
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(autoRun, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  at = Centre(Control(dialog, form, "Button_Save"));
  ASSERT_TRUE(Click(at.x, at.y));

  HWND box = WaitErrorBox();
  ASSERT_NE(box, nullptr) << "no error box";
  HWND ok = nullptr;
  EXPECT_EQ(BoxText(box, &ok), L"Failed to set data for 'ProgramVorneka'");
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(HotKeyFree(MOD_CONTROL, 'P')) << "OK went on past the failed step";
  ASSERT_NE(ok, nullptr);
  PostMessageW(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed after the failure";

  // Tab from OK to Отмена: Enter now presses Отмена, not the default OK
  // (which would fail again and keep the dialog open).
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
  Tap(VK_TAB);
  Tap(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "Отмена does not hide the dialog";
  EXPECT_EQ(RunValue(), L"(none)");

  // The end of the session, as the system ends it: WM_QUERYENDSESSION,
  // then WM_ENDSESSION to the program's top-level window. (Wine's
  // `wineboot --end-session` would end this driver as well.) The record,
  // AutoRun now 1, is written and the program ends.
  HWND application = nullptr;
  for (HWND w : WindowsOf(program_->Pid()))
    if (ClassOf(w) == L"VornekaApplication") application = w;
  ASSERT_NE(application, nullptr);
  DWORD_PTR agreed = 0;
  ASSERT_TRUE(SendMessageTimeoutW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                                  &agreed));
  EXPECT_EQ(agreed, DWORD_PTR(TRUE));
  SendMessageTimeoutW(application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
  DWORD code = 1;
  EXPECT_TRUE(program_->WaitExit(15000, code)) << "the program does not end with the session";
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(Contains(FileLines(folder_ + L"\\Settings.ini"), L"AutoRun=1"))
      << "the settings file was not written at the session's end";
}

// The "..." button opens the shell's folder browser over the disabled
// dialog; a folder chosen in its tree comes back with a trailing backslash;
// a cancelled browse changes nothing.
TEST_F(DialogRun, FolderPickerChoosesAndCancels) {
  const vorneka::layout::Form& form = vorneka::SettingsProgramLayout();
  // The browser starts at the desktop: one of the test's own.
  const std::wstring desk = folder_ + L"\\Стол";
  const std::wstring chosen = desk + L"\\Снимки";
  ASSERT_TRUE(CreateDirectoryW(desk.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(chosen.c_str(), nullptr));
  wchar_t oldDesktop[MAX_PATH] = {};
  DWORD size = sizeof oldDesktop;
  RegGetValueW(HKEY_CURRENT_USER, kUserShellFolders, L"Desktop", RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, oldDesktop,
               &size);
  SetDesktopFolder(desk);
  struct Restore {
    std::wstring path;
    ~Restore() { SetDesktopFolder(path); }
  } restore{oldDesktop};

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  HWND dialog = WaitDialog(L"Настройки");
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  HWND path = Control(dialog, form, "Edit_SavePath");
  const std::wstring before = ControlText(path);
  EXPECT_EQ(before, folder_ + L"\\");

  HWND tab = Control(dialog, form, "PageControl1");
  RECT tabRect = ScreenRect(tab);
  // The second tab: right of the first one's caption.
  ASSERT_TRUE(Click(tabRect.left + Scale(160, dpi_), tabRect.top + Scale(10, dpi_)));
  HWND select = Control(dialog, form, "Button_SelectSavePath");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(select) != FALSE; })) << "the second page does not show";
  // The save folder's box: read-only, not a tab stop, in the menu bar's
  // colour (right of its text).
  const LONG_PTR style = GetWindowLongPtrW(path, GWL_STYLE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_FALSE(style & WS_TABSTOP);
  const COLORREF menuBar = GetSysColor(COLOR_MENUBAR);
  const RECT pathRect = ScreenRect(path);
  EXPECT_TRUE(WaitUntil([&] {
    return ScreenPixel(pathRect.right - Scale(8, dpi_), (pathRect.top + pathRect.bottom) / 2) ==
           MakeRgb(GetRValue(menuBar), GetGValue(menuBar), GetBValue(menuBar));
  })) << "the box is " << Describe(ScreenPixel(pathRect.right - Scale(8, dpi_), (pathRect.top + pathRect.bottom) / 2));

  const auto browse = [&]() -> HWND {
    const POINT at = Centre(select);
    if (!Click(at.x, at.y)) return nullptr;
    HWND browser = nullptr;
    WaitUntil([&] {
      for (HWND w : WindowsOf(program_->Pid()))
        if (ClassOf(w) == L"#32770" && IsWindowVisible(w)) browser = w;
      return browser != nullptr;
    });
    return browser;
  };
  HWND browser = browse();
  ASSERT_NE(browser, nullptr) << "no folder browser";
  EXPECT_FALSE(IsWindowEnabled(dialog)) << "the dialog takes input while the browser is open";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == browser; }));
  SavePicture(browser, L"folder-browser.bmp");
  // The tree lists the desktop's items, the test's folder last: a click in
  // the tree's empty part gives it the focus, End selects the last item,
  // Enter is the browser's OK.
  HWND tree = nullptr;
  EnumChildWindows(
      browser,
      [](HWND w, LPARAM p) {
        if (ClassOf(w) == L"SysTreeView32") *reinterpret_cast<HWND*>(p) = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tree));
  ASSERT_NE(tree, nullptr) << "no folder tree in the browser";
  const RECT treeRect = ScreenRect(tree);
  ASSERT_TRUE(Click((treeRect.left + treeRect.right) / 2, treeRect.bottom - Scale(10, dpi_)));
  ASSERT_TRUE(WaitUntil([&] { return GetFocus() == tree || GetForegroundWindow() == browser; }));
  Tap(VK_END);
  Tap(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); })) << "the browser stays";
  EXPECT_TRUE(WaitUntil([&] { return ControlText(path) == chosen + L"\\"; }))
      << "the box shows " << Narrow(ControlText(path));
  EXPECT_TRUE(IsWindowEnabled(dialog));

  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }))
      << "the dialog is not in front again; the foreground is " << Narrow(ClassOf(GetForegroundWindow())) << " "
      << Narrow(TextOf(GetForegroundWindow()));
  browser = browse();
  ASSERT_NE(browser, nullptr) << "no folder browser the second time";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == browser; }));
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); })) << "the browser stays";
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(dialog) != FALSE; }));
  EXPECT_EQ(ControlText(path), chosen + L"\\");

  // A drive's root (the tree's second item, "/", is the Z: drive) comes
  // back with its backslash and gets no second one.
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
  browser = browse();
  ASSERT_NE(browser, nullptr) << "no folder browser the third time";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == browser; }));
  EnumChildWindows(
      browser,
      [](HWND w, LPARAM p) {
        if (ClassOf(w) == L"SysTreeView32") *reinterpret_cast<HWND*>(p) = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tree));
  const RECT treeRect2 = ScreenRect(tree);
  ASSERT_TRUE(Click((treeRect2.left + treeRect2.right) / 2, treeRect2.bottom - Scale(10, dpi_)));
  Tap(VK_HOME);
  Tap(VK_DOWN);
  Tap(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); })) << "the browser stays";
  EXPECT_TRUE(WaitUntil([&] { return ControlText(path) == L"Z:\\"; })) << "the box shows " << Narrow(ControlText(path));

  // Отмена drops the choice: the next showing shows the stored folder on
  // the first page.
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
  const POINT cancel = Centre(Control(dialog, form, "Button_Cancel"));
  ASSERT_TRUE(Click(cancel.x, cancel.y));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "Отмена does not hide the dialog";
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  ASSERT_EQ(WaitDialog(L"Настройки"), dialog);
  EXPECT_EQ(ControlText(path), before);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(select)) << "the second page is still shown";
}

// The keyboard focus of the dialog's thread: a control of another process.
static HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// A box ticked on the second page keeps the focus when the dialog closes;
// opened again the dialog shows the first page, and the focus is on its tab
// control, not on the box now hidden: Space changes nothing unseen, the
// arrow after it turns the page, and the program still answers.
TEST_F(DialogRun, ReopenedDialogKeepsNoFocusOnTheHiddenPage) {
  const vorneka::layout::Form& form = vorneka::SettingsProgramLayout();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  HWND dialog = WaitDialog(L"Настройки");
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  HWND tab = Control(dialog, form, "PageControl1");
  HWND saveFile = Control(dialog, form, "CheckBox_SaveFile");
  const RECT tabRect = ScreenRect(tab);
  ASSERT_TRUE(Click(tabRect.left + Scale(160, dpi_), tabRect.top + Scale(10, dpi_)));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(saveFile) != FALSE; })) << "the second page does not show";
  const POINT at = Centre(saveFile);
  ASSERT_TRUE(Click(at.x, at.y));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(saveFile, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }))
      << "the box does not take the click";
  ASSERT_EQ(FocusOf(dialog), saveFile);

  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "the close box does not hide the dialog";
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  ASSERT_EQ(WaitDialog(L"Настройки"), dialog);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; })) << "the dialog is not in front";
  EXPECT_FALSE(IsWindowVisible(saveFile)) << "the second page is still shown";
  const LRESULT shownCheck = SendMessageW(saveFile, BM_GETCHECK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(dialog) == tab; }, 5000))
      << "the focus is on " << Narrow(ClassOf(FocusOf(dialog))) << " \"" << Narrow(ControlText(FocusOf(dialog)))
      << "\", visible " << IsWindowVisible(FocusOf(dialog));

  Tap(VK_SPACE);
  Tap(VK_RIGHT);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(tab, TCM_GETCURSEL, 0, 0) == 1; }, 5000))
      << "the arrow after Space does not turn the page";
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer))
      << "the program does not answer";
  EXPECT_EQ(SendMessageW(saveFile, BM_GETCHECK, 0, 0), shownCheck) << "Space changed the box on the hidden page";
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// Both dialogs open: owned by the program's hidden application window (not
// the top-most overlay), so not top-most themselves. Ctrl+P hides them while
// the overlay is up: a region dragged where the settings dialog lay is
// picture of what is beneath, not of the dialog; when the overlay hides
// they come back where they were. The folder browser opens owned by the
// settings dialog, above it.
TEST_F(DialogRun, DialogsStayBelowTheOverlayAndOutOfThePicture) {
  const vorneka::layout::Form& form = vorneka::SettingsProgramLayout();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(2));
  HWND about = WaitDialog(L"О программе");
  ASSERT_NE(about, nullptr) << "no About dialog";
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(1));
  HWND dialog = WaitDialog(L"Настройки");
  ASSERT_NE(dialog, nullptr) << "no settings dialog";
  for (HWND w : {dialog, about}) {
    EXPECT_EQ(ClassOf(GetWindow(w, GW_OWNER)), L"VornekaApplication") << Narrow(TextOf(w));
    EXPECT_FALSE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) << Narrow(TextOf(w)) << " is top-most";
  }
  const RECT placed = ScreenRect(dialog);

  // The user turns to another window (the pattern beside the dialogs),
  // then presses the hot key.
  ASSERT_TRUE(Click(placed.right + 40, placed.bottom + 40));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() != dialog; })) << "the dialog stays in front";
  Chord(VK_CONTROL, 'P');
  ASSERT_TRUE(WaitUntil([&] { return program_->OverlayShown() && program_->OverlayAlpha() == 150; }))
      << "Ctrl+P does not arm the overlay";
  EXPECT_FALSE(IsWindowVisible(dialog)) << "the settings dialog stays over the overlay";
  EXPECT_FALSE(IsWindowVisible(about)) << "the About dialog stays over the overlay";
  const POINT from{placed.left + 10, placed.top + 10}, to{placed.left + 210, placed.top + 110};
  ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(from.x + 50, from.y + 50) == OverlayGrey(); }))
      << "the dialog's place is not dimmed: " << Describe(ScreenPixel(from.x + 50, from.y + 50));
  // The program reads the cursor when it handles the press, which hides
  // the hint picture: the drag goes on once that shows.
  const POINT hint{(GetSystemMetrics(SM_CXSCREEN) - 587) / 2 + 10, (GetSystemMetrics(SM_CYSCREEN) - 293) / 2 + 146};
  ASSERT_NE(ScreenPixel(hint.x, hint.y), OverlayGrey()) << "no hint picture";
  ASSERT_TRUE(MoveMouse(from.x, from.y));
  ASSERT_TRUE(LeftButton(true));
  ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(hint.x, hint.y) == OverlayGrey(); }))
      << "the press does not hide the hint picture";
  ASSERT_TRUE(MoveMouse(to.x, to.y));
  ASSERT_TRUE(LeftButton(false));
  const std::uint32_t red = MakeRgb(255, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(from.x, from.y) == red && ScreenPixel(to.x, to.y) == red; }))
      << "no selection frame where the dialog lay";
  // Enter is registered once the release has been handled, which the
  // frame does not show: an Enter that came too soon is pressed again.
  const auto ended = [&] { return !program_->OverlayShown(); };
  for (int attempt = 0; attempt < 3 && !ended(); ++attempt) {
    Tap(VK_RETURN);
    WaitUntil(ended, 3000);
  }
  ASSERT_TRUE(ended()) << "Enter does not end the capture";
  Pixels picture;
  ASSERT_TRUE(WaitUntil([&] { return (picture = ClipboardBitmap()).width == to.x - from.x - 1; }))
      << "no picture on the clipboard";
  int notBeneath = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) notBeneath += picture.At(x, y) != PatternAt(from.x + 1 + x, from.y + 1 + y);
  EXPECT_EQ(notBeneath, 0) << "pixels of the picture are not the screen beneath the dialog";
  if (notBeneath) WriteBmp(folder_ + L"\\picture.bmp", picture);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) && IsWindowVisible(about); }))
      << "the dialogs do not come back";
  const RECT back = ScreenRect(dialog);
  EXPECT_TRUE(EqualRect(&placed, &back)) << "the dialog moved";

  // The browser over the settings dialog.
  SetForegroundWindow(dialog);
  HWND tab = Control(dialog, form, "PageControl1");
  const RECT tabRect = ScreenRect(tab);
  ASSERT_TRUE(Click(tabRect.left + Scale(160, dpi_), tabRect.top + Scale(10, dpi_)));
  HWND select = Control(dialog, form, "Button_SelectSavePath");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(select) != FALSE; })) << "the second page does not show";
  const POINT at = Centre(select);
  ASSERT_TRUE(Click(at.x, at.y));
  HWND browser = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND w : WindowsOf(program_->Pid()))
      if (ClassOf(w) == L"#32770" && IsWindowVisible(w)) browser = w;
    return browser != nullptr;
  })) << "no folder browser";
  EXPECT_EQ(GetWindow(browser, GW_OWNER), dialog);
  EXPECT_FALSE(GetWindowLongPtrW(browser, GWL_EXSTYLE) & WS_EX_TOPMOST) << "the browser is top-most";
  bool above = false;
  for (HWND w = GetWindow(browser, GW_HWNDNEXT); w && !above; w = GetWindow(w, GW_HWNDNEXT)) above = w == dialog;
  EXPECT_TRUE(above) << "the browser is below the settings dialog";
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == browser; }));
  Tap(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); })) << "the browser stays";
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// The About dialog: laid out for the display, the link blue; hovered it is
// maroon and underlined; after the pointer leaves it blue again. Esc and
// Enter do not close it; a click opens the address through the shell (the
// https handler replaced by a command that notes it); its close box hides
// it, and shown again it is centred.
TEST_F(DialogRun, AboutLinkChangesColourWhileHovered) {
  const vorneka::layout::Form& form = vorneka::AboutLayout();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(2));
  HWND dialog = WaitDialog(L"О программе");
  ASSERT_NE(dialog, nullptr) << "no About dialog";
  ASSERT_NO_FATAL_FAILURE(ExpectLaidOut(dialog, form));
  HWND link = Control(dialog, form, "Label_HomePage");
  ASSERT_NE(link, nullptr);
  const RECT box = ScreenRect(link);
  const auto count = [&](std::uint32_t rgb) {
    const Pixels p = GrabScreen(box.left, box.top, box.right - box.left, box.bottom - box.top);
    int n = 0;
    for (std::uint32_t c : p.rgb) n += c == rgb;
    return n;
  };
  // The underline: a row of the link's colour across most of its width.
  const auto underlined = [&](std::uint32_t rgb) {
    const Pixels p = GrabScreen(box.left, box.top, box.right - box.left, box.bottom - box.top);
    for (int y = p.height / 2; y < p.height; ++y) {
      int run = 0;
      for (int x = 0; x < p.width; ++x) run += p.At(x, y) == rgb;
      if (run >= p.width * 9 / 10) return true;
    }
    return false;
  };
  const std::uint32_t blue = MakeRgb(0, 0, 255), maroon = MakeRgb(128, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return count(blue) > 20 && count(maroon) == 0; })) << "the link is not blue";
  EXPECT_FALSE(underlined(blue));
  SavePicture(dialog, L"about-dialog.bmp");

  ASSERT_TRUE(MoveMouse((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  EXPECT_TRUE(WaitUntil([&] { return count(maroon) > 20 && count(blue) == 0 && underlined(maroon); }))
      << "the hovered link is not maroon and underlined";
  ASSERT_TRUE(MoveMouse(box.right + Scale(40, dpi_), box.bottom + Scale(20, dpi_)));
  EXPECT_TRUE(WaitUntil([&] { return count(blue) > 20 && count(maroon) == 0 && !underlined(blue); }))
      << "the link does not turn blue again";

  // Esc and Enter do nothing: the dialog is still there for the next hover,
  // which comes in after them.
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
  Tap(VK_ESCAPE);
  Tap(VK_RETURN);
  ASSERT_TRUE(MoveMouse((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  EXPECT_TRUE(WaitUntil([&] { return count(maroon) > 20; })) << "the dialog went with Esc or Enter";
  EXPECT_TRUE(IsWindowVisible(dialog));
  // A click opens the home page with the shell's "open": the system's
  // handler of the address's scheme, here a command that notes what it got.
  constexpr wchar_t kOpenCommand[] = L"Software\\Classes\\https\\shell\\open\\command";
  wchar_t oldCommand[1024] = {};
  DWORD commandSize = sizeof oldCommand;
  RegGetValueW(HKEY_LOCAL_MACHINE, kOpenCommand, nullptr, RRF_RT_REG_SZ, nullptr, oldCommand, &commandSize);
  struct RestoreCommand {
    const wchar_t* key;
    std::wstring command;
    ~RestoreCommand() {
      RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, nullptr, REG_SZ, command.c_str(),
                      DWORD((command.size() + 1) * sizeof(wchar_t)));
    }
  } restoreCommand{kOpenCommand, oldCommand};
  const std::wstring opened = folder_ + L"\\opened.txt";
  const std::wstring command = L"cmd.exe /c echo %1> \"" + opened + L"\"";
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kOpenCommand, nullptr, REG_SZ, command.c_str(),
                            DWORD((command.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ASSERT_TRUE(Click((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  std::vector<std::wstring> lines;
  EXPECT_TRUE(WaitUntil([&] {
    lines = FileLines(opened);
    return !lines.empty();
  })) << "the click opens nothing";
  const std::wstring address = WideOf(vorneka::HomePageAddress());
  EXPECT_EQ(lines.empty() ? L"" : lines[0].substr(0, address.size()), address);
  EXPECT_TRUE(IsWindowVisible(dialog));

  // Moved by the user, closed with the close box, shown again: centred.
  SetWindowPos(dialog, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "the close box does not hide the dialog";
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(2));
  ASSERT_EQ(WaitDialog(L"О программе"), dialog);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT outer = ScreenRect(dialog);
  EXPECT_EQ(outer.left, (work.right - work.left - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (work.bottom - work.top - (outer.bottom - outer.top)) / 2);
  EXPECT_TRUE(program_->Running());
}

// The first start of the program for this user, with no settings file:
// a balloon from the tray icon (its text, naming the hot key, is
// FirstStartText's), and the per-user mark set, so it comes once.
TEST_F(DialogRun, FirstStartShowsNotice) {
  SetFirstStartNoticeGiven(false);
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND shown = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (shown = Balloon()) != nullptr; })) << "no notice from the tray icon";
  if (shown) {
    const RECT r = ScreenRect(shown);
    WriteBmp(folder_ + L"\\first-start.bmp", GrabScreen(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  EXPECT_TRUE(FirstStartNoticeGivenMark()) << "the per-user mark is not set";
  ASSERT_NO_FATAL_FAILURE(ExitFromTrayMenu());
}

// Another program holds Ctrl+P when vorneka starts: the tray icon shows a
// balloon that says so, and the tray still arms the overlay.
TEST_F(DialogRun, TakenHotKeyShowsTrayNotification) {
  constexpr int kHeld = 0xB000;
  ASSERT_TRUE(RegisterHotKey(nullptr, kHeld, MOD_CONTROL, 'P'));
  struct Release {
    ~Release() { UnregisterHotKey(nullptr, kHeld); }
  } release;
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND shown = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (shown = Balloon()) != nullptr; })) << "no notification from the tray icon";
  if (shown) {
    const RECT r = ScreenRect(shown);
    WriteBmp(folder_ + L"\\notification.bmp", GrabScreen(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(0));
  EXPECT_TRUE(WaitUntil([&] { return program_->OverlayShown(); })) << "the tray does not arm the overlay";
}

}  // namespace e2e
