// See DialogShell.h.
#include "platform/win32/DialogShell.h"

#include <algorithm>

#include "platform/win32/LayoutWindows.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
}  // namespace

DialogShell::DialogShell(const ErrorBox& errors, const layout::Form& form, HWND owner)
    : Window(errors), clientWidth_(form.clientWidth), clientHeight_(form.clientHeight) {
  Create(L"VornekaDialog", kExStyle, kStyle, Wide(std::u16string(form.caption)), owner, 0,
         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true);
  SizeFor(DpiOf(Handle()));
  controls_ = std::make_unique<LayoutWindows>(errors, form, Handle());
  SizeFor(controls_->Dpi());  // the controls may have needed more room
}

DialogShell::~DialogShell() { DestroyControls(); }

void DialogShell::DestroyControls() { controls_.reset(); }

void DialogShell::SizeFor(int dpi) {
  RECT outer{0, 0, MulDiv(clientWidth_, dpi, 96), MulDiv(clientHeight_, dpi, 96)};
  if (controls_) outer = RECT{0, 0, controls_->ClientSize().cx, controls_->ClientSize().cy};
  using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjustForDpi)
    adjustForDpi(&outer, kStyle, FALSE, kExStyle, UINT(dpi));
  else
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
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
    OnShowFromHidden();
  }
  ShowWindow(Handle(), SW_SHOW);
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Handle());
  KeepFocusVisible();
}

void DialogShell::KeepFocusVisible() {
  HWND self = Handle();
  if (!IsWindowVisible(self)) return;
  HWND focus = GetFocus();
  if (focus && IsChild(self, focus) && IsWindowVisible(focus) && IsWindowEnabled(focus)) return;
  // A control still in the focus but on a hidden page: Tab would walk the
  // hidden page and keys would go to it (under Wine, Space on a hidden
  // check box left the program spinning).
  if (focus && focus != self && !IsChild(self, focus)) return;  // another window has it
  // The tab order is a ring; a dialog has far fewer stops than this.
  constexpr int kMostStops = 64;
  HWND at = GetNextDlgTabItem(self, nullptr, FALSE);
  for (int i = 0; at && i < kMostStops; ++i, at = GetNextDlgTabItem(self, at, FALSE)) {
    if (IsWindowVisible(at) && IsWindowEnabled(at)) {
      SendMessageW(self, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(at), TRUE);
      return;
    }
  }
}

void DialogShell::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool DialogShell::PreTranslate(MSG& msg) {
  HWND self = Handle();
  if (!self || !IsWindowVisible(self) || (msg.hwnd != self && !IsChild(self, msg.hwnd))) return false;
  return IsDialogMessageW(self, &msg) != FALSE;
}

LRESULT DialogShell::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Hide();
      return 0;
    case WM_COMMAND:
      // Esc reaches the dialog as IDCANCEL; it does nothing here.
      if (LOWORD(wParam) == IDCANCEL) return 0;
      break;
    case WM_DRAWITEM:
      if (controls_ && controls_->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (controls_) {
        if (HBRUSH brush = controls_->ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
          return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_ACTIVATE: {
      // The dialog manager gives the focus back to where it was at the
      // last deactivation, which may be a page hidden since.
      const LRESULT result = Default(message, wParam, lParam);
      if (LOWORD(wParam) != WA_INACTIVE) KeepFocusVisible();
      return result;
    }
    case WM_SYSCOLORCHANGE:
      // Top-level windows get it; the common controls need it passed on.
      EnumChildWindows(
          Handle(),
          [](HWND child, LPARAM) {
            SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
            return TRUE;
          },
          0);
      OnSystemColoursChanged();
      RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      return 0;
    case WM_DPICHANGED: {
      if (controls_) controls_->Relayout(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SizeFor(HIWORD(wParam));
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
      return 0;
    }
    default:
      break;
  }
  return Default(message, wParam, lParam);
}

}  // namespace vorneka::win32
