// See PatternWindow.h.
#include "PatternWindow.h"

namespace e2e {

// The virtual screen's left and top can be negative when a monitor lies left of or above the
// primary one. bits_ is sized in size_t, so width times height is not computed in int.
PatternWindow::PatternWindow()
    : left_(GetSystemMetrics(SM_XVIRTUALSCREEN)),
      top_(GetSystemMetrics(SM_YVIRTUALSCREEN)),
      width_(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
      height_(GetSystemMetrics(SM_CYVIRTUALSCREEN)),
      bits_(std::size_t(width_) * std::size_t(height_)) {
  // Fills bits_ from the top row down, using each pixel's screen coordinates rather than window
  // coordinates. A capture at screen point (X, Y) can then be compared with PatternAt(X, Y)
  // directly; with left_ = -1920, column 0 holds PatternAt(-1920, top_ + y).
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = PatternAt(left_ + x, top_ + y);
  WNDCLASSW wc{};
  wc.lpfnWndProc = &PatternWindow::Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VornekaE2ePattern";
  RegisterClassW(&wc);
  // Passing this as the creation parameter is what lets Procedure find the object.
  // WS_EX_TOOLWINDOW keeps the popup off the taskbar.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"pattern", WS_POPUP, left_, top_, width_, height_,
                            nullptr, nullptr, wc.hInstance, this);
  // Puts the window below every other window and shows it without taking activation, so the focus
  // stays where it was.
  SetWindowPos(window_, HWND_BOTTOM, left_, top_, width_, height_, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Forces the first WM_PAINT now, so the pattern is on screen by the time the constructor
  // returns.
  UpdateWindow(window_);
}

PatternWindow::~PatternWindow() { DestroyWindow(window_); }

LRESULT CALLBACK PatternWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries lpCreateParams, and storing it in GWLP_USERDATA makes self non-null for
  // the messages after it. Messages that arrive before it see null and go to DefWindowProcW.
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && self) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = self->width_;
    // A negative height makes the DIB top-down, matching the row order of bits_.
    info.bmiHeader.biHeight = -self->height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Copies the whole grid at the window's origin on every paint, whatever the update rectangle
    // is.
    SetDIBitsToDevice(dc, 0, 0, DWORD(self->width_), DWORD(self->height_), 0, 0, 0, UINT(self->height_),
                      self->bits_.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &ps);
    return 0;
  }
  // Reporting the background as erased keeps the default erase from painting over the pattern
  // before WM_PAINT draws it.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace e2e
