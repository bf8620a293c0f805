// See OverlayWindow.h.
#include "platform/win32/OverlayWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/Background/TForm_Background.h"
#include "platform/win32/CaptureCommand.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32Timers.h"

namespace vorneka::win32 {

namespace {

TShiftState ShiftFrom(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  return s;
}

Point PointFrom(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

OverlayWindow::OverlayWindow(const ErrorBox& errors, const std::u16string& title,
                             std::unique_ptr<TimerResolution> resolution)
    : Window(errors), resolution_(std::move(resolution)) {
  Create(kOverlayClassName, WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP, Wide(title), nullptr);
}

void OverlayWindow::Attach(TForm_Background& form, Win32Timers& timers, const Win32Screen& screen) {
  form_ = &form;
  timers_ = &timers;
  screen_ = &screen;
}

void OverlayWindow::Prepare(Pixel keyColour) {
  key_ = RGB(RedOf(keyColour), GreenOf(keyColour), BlueOf(keyColour));
  SetLayeredWindowAttributes(Handle(), key_, alpha_, LWA_COLORKEY | LWA_ALPHA);
  // Applied to the existing window: re-creating it would drop its hot keys.
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void OverlayWindow::SetBounds(const Rect& bounds) {
  const Point origin = screen_ ? screen_->Origin() : Point{};
  SetWindowPos(Handle(), nullptr, bounds.left + origin.x, bounds.top + origin.y, bounds.width, bounds.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void OverlayWindow::SetAlpha(int alpha) {
  alpha_ = BYTE(std::clamp(alpha, 0, 255));
  SetLayeredWindowAttributes(Handle(), key_, alpha_, LWA_COLORKEY | LWA_ALPHA);
}

void OverlayWindow::Show() {
  resolution_->Raise();  // the fade's and the pen's 10 ms timers
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The keyboard focus: Shift and Ctrl reach this thread's key state only
  // while one of its windows is in the foreground.
  SetForegroundWindow(Handle());
  // Then the others go: hidden first, the active one would hand the
  // foreground to another program.
  struct Hiding {
    HWND overlay;
    std::vector<HWND>& hidden;
  } hiding{Handle(), hiddenWhileShown_};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) {
        auto& h = *reinterpret_cast<Hiding*>(p);
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        // A menu open meanwhile goes with its own loop.
        if (w != h.overlay && IsWindowVisible(w) && std::wstring_view(cls) != L"#32768") {
          ShowWindow(w, SW_HIDE);
          h.hidden.push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&hiding));
}

void OverlayWindow::Hide() {
  ShowWindow(Handle(), SW_HIDE);
  resolution_->Restore();
  // The form gives its frame back while hidden; the copy goes too.
  backBuffer_.reset();
  for (HWND w : hiddenWhileShown_)
    if (IsWindow(w)) ShowWindow(w, SW_SHOWNA);
  hiddenWhileShown_.clear();
}

void OverlayWindow::Invalidate(const Rect& rect) {
  const RECT r{rect.left, rect.top, rect.Right(), rect.Bottom()};
  InvalidateRect(Handle(), &r, FALSE);
}

void OverlayWindow::Paint() {
  // The rectangles of the update region, not its bounding box: a guide line
  // across the screen and one down it would otherwise repaint everything.
  std::vector<RECT> rects;
  if (HRGN region = CreateRectRgn(0, 0, 0, 0)) {
    if (GetUpdateRgn(Handle(), region, FALSE) > NULLREGION) {
      const DWORD size = GetRegionData(region, 0, nullptr);
      std::vector<unsigned char> buffer(size);
      auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
      if (size && GetRegionData(region, size, data) == size) {
        const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
        rects.assign(r, r + data->rdh.nCount);
      }
    }
    DeleteObject(region);
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (rects.empty()) rects.push_back(ps.rcPaint);
  if (form_) {
    // The form has rendered Frame() by the time its handler returned; a
    // paint, exposes included, only puts those pixels on the window.
    const Image& frame = form_->Frame();
    if (!backBuffer_ || backBuffer_->Width() != frame.Width() || backBuffer_->Height() != frame.Height())
      backBuffer_ = frame.Empty() ? nullptr : std::make_unique<DibSection>(frame.Width(), frame.Height());
    for (const RECT& r : rects) {
      const Rect area = Intersect({int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)},
                                  {0, 0, frame.Width(), frame.Height()});
      if (!backBuffer_ || area.Empty()) continue;
      const ImageView back = backBuffer_->View();
      for (int y = area.top; y < area.Bottom(); ++y)
        std::copy(frame.Row(y) + area.left, frame.Row(y) + area.Right(), back.Row(y) + area.left);
      BitBlt(dc, area.left, area.top, area.width, area.height, backBuffer_->Dc(), area.left, area.top, SRCCOPY);
    }
  }
  EndPaint(Handle(), &ps);
}

void OverlayWindow::OnButton(UINT message, WPARAM wParam, LPARAM lParam) {
  const Point at = PointFrom(lParam);
  const TShiftState shift = ShiftFrom(wParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The control that takes a press keeps the mouse until the release,
      // also over see-through pixels and outside the window.
      SetCapture(Handle());
      const TMouseButton button = message == WM_LBUTTONDOWN   ? TMouseButton::mbLeft
                                  : message == WM_RBUTTONDOWN ? TMouseButton::mbRight
                                                              : TMouseButton::mbMiddle;
      form_->MouseDown(at, button, shift);
      break;
    }
    default: {
      const TMouseButton button = message == WM_LBUTTONUP   ? TMouseButton::mbLeft
                                  : message == WM_RBUTTONUP ? TMouseButton::mbRight
                                                            : TMouseButton::mbMiddle;
      if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == Handle()) ReleaseCapture();
      form_->MouseUp(at, button, shift);
      break;
    }
  }
}

LRESULT OverlayWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!form_) return Default(message, wParam, lParam);
  if (message == CaptureMessage() && message != 0) {
    // `vorneka.exe --capture`, --settings, --about, --quit; a number no copy
    // of ours sends is ignored.
    switch (CopyRequest(wParam)) {
      case CopyRequest::kCapture:
        form_->Arm();
        break;
      case CopyRequest::kSettings:
        form_->OpenSettings();
        break;
      case CopyRequest::kAbout:
        form_->OpenAbout();
        break;
      case CopyRequest::kQuit:
        form_->Close();
        break;
    }
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel comes from the form's image
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButton(message, wParam, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:  // not sent: the class has no CS_DBLCLKS
      return 0;
    case WM_MOUSEMOVE:
      form_->MouseMove(PointFrom(lParam), ShiftFrom(wParam));
      return 0;
    case WM_KEYDOWN:
      // Only plain keys: Shift+Esc is not the cancel key.
      if (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0)
        form_->KeyDown(int(wParam));
      return 0;
    case WM_HOTKEY:
      form_->WMHotKey(int(wParam));
      return 0;
    case WM_DISPLAYCHANGE:
      // Sent to every top-level window when the screen's size or depth
      // changes or a monitor comes or goes: an overlay up for the old
      // screen closes, and the next arming takes the new one.
      form_->ScreenChanged();
      return 0;
    case WM_DPICHANGED:
      // Sent when a monitor's scale changes, and also when this window
      // comes to lie mostly on a monitor of another scale, which the
      // overlay over every monitor does as it is placed: only a change of
      // what arming measured closes it. The window keeps its size and place
      // (the screen's pixels, not a rectangle the system suggests for the
      // new scale).
      if (!screen_ || screen_->Changed()) form_->ScreenChanged();
      return 0;
    case WM_TIMER:
      timers_->Fire(wParam);
      return 0;
    case WM_CLOSE:
      // Closing the main form by any means is the program's exit path.
      form_->Close();
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace vorneka::win32
