// See Desktop.h.
#include "Desktop.h"

#include <cstdlib>
#include <string>

#include "Wait.h"

namespace e2e {

namespace {

struct WindowsOfPid {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectOfPid(HWND window, LPARAM param) {
  auto* w = reinterpret_cast<WindowsOfPid*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == w->pid) w->found.push_back(window);
  return TRUE;
}

// Starts xdotool with args; does not wait for it (see Desktop.h).
bool XDo(const std::string& args) {
  const char* tool = std::getenv("VORNEKA_E2E_XDOTOOL");
  if (!tool || !*tool) return false;
  std::wstring command = L"\"Z:";
  for (const char* c = tool; *c; ++c) command += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
  command += L"\" ";
  for (char c : args) command += wchar_t(static_cast<unsigned char>(c));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  return true;
}

// xdotool's root-window coordinates for a point of the virtual screen:
// Wine puts the virtual screen's top-left corner at the root's origin, so
// with a monitor left of or above the primary they differ.
std::string RootPoint(int x, int y) {
  return std::to_string(x - GetSystemMetrics(SM_XVIRTUALSCREEN)) + " " +
         std::to_string(y - GetSystemMetrics(SM_YVIRTUALSCREEN));
}

bool PointerAt(int x, int y) {
  return WaitUntil([x, y] {
    POINT p{};
    return GetCursorPos(&p) && p.x == x && p.y == y;
  });
}

}  // namespace

void Key(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
}

void Tap(WORD vk) {
  Key(vk, true);
  Key(vk, false);
}

void Chord(WORD modifier, WORD vk) {
  Key(modifier, true);
  Tap(vk);
  Key(modifier, false);
}

bool MoveMouse(int x, int y) {
  return XDo("mousemove " + RootPoint(x, y)) && PointerAt(x, y);
}

bool LeftButton(bool down) { return XDo(down ? "mousedown 1" : "mouseup 1"); }

bool Click(int x, int y, bool right) {
  // One xdotool run: the click cannot overtake the move. The pointer
  // arrives from a pixel aside: Wine did not take a click where the pointer
  // already rested once the window under it had changed (a closed menu or
  // browser), nor one where it had rested since it last moved.
  const std::string at = RootPoint(x, y);
  return XDo("mousemove --sync " + RootPoint(x + 1, y) + " mousemove --sync " + at +
             " click " + (right ? "3" : "1")) &&
         PointerAt(x, y);
}

bool XKey(const char* keysym, bool down) { return XDo(std::string(down ? "keydown " : "keyup ") + keysym); }

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

std::vector<HWND> WindowsOf(DWORD pid) {
  WindowsOfPid w{pid, {}};
  EnumWindows(CollectOfPid, reinterpret_cast<LPARAM>(&w));
  return w.found;
}

bool HotKeyFree(UINT mods, UINT vk) {
  constexpr int kProbeId = 0xBF00;
  if (!RegisterHotKey(nullptr, kProbeId, mods, vk)) return false;
  UnregisterHotKey(nullptr, kProbeId);
  return true;
}

HWND WineTrayWindow() {
  HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
  return tray && IsWindowVisible(tray) ? tray : nullptr;
}

POINT FirstTrayIconCentre(HWND tray) {
  // Icons are laid out from the left in square slots as high as the client area.
  RECT client{};
  GetClientRect(tray, &client);
  POINT centre{client.bottom / 2, client.bottom / 2};
  ClientToScreen(tray, &centre);
  return centre;
}

HWND OpenMenuWindow() {
  HWND menu = FindWindowW(L"#32768", nullptr);
  return menu && IsWindowVisible(menu) ? menu : nullptr;
}

}  // namespace e2e
