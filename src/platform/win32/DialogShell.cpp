// See DialogShell.h.
#include "platform/win32/DialogShell.h"

#include <algorithm>

#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

DialogShell::DialogShell(const ErrorBox& errors, const std::u16string& caption, int clientWidth, int clientHeight,
                         HWND owner)
    : Window(errors) {
  Create(L"VornekaDialog", WS_EX_DLGMODALFRAME, kStyle, Wide(caption), owner, 0,
         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_DLGMODALFRAME);
  SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void DialogShell::Show() {
  if (!IsWindowVisible(Handle())) {
    RECT work{}, outer{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(Handle(), &outer);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    const int left = std::max(0, int((work.right - work.left - w) / 2));
    const int top = std::max(0, int((work.bottom - work.top - h) / 2));
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ShowWindow(Handle(), SW_SHOW);
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Handle());
}

LRESULT DialogShell::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ShowWindow(Handle(), SW_HIDE);
    return 0;
  }
  return Default(message, wParam, lParam);
}

}  // namespace vorneka::win32
