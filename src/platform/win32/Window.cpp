// See Window.h.
#include "platform/win32/Window.h"

#include "core/Error.h"

namespace vorneka::win32 {

Window::~Window() {
  if (hwnd_) {
    // The user data is cleared before DestroyWindow, so the messages it sends (WM_DESTROY,
    // WM_NCDESTROY) reach the class default in Procedure rather than OnMessage of an object whose
    // derived part is already destroyed.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Window::Create(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title, HWND owner,
                    UINT classStyle, HBRUSH background, bool dialogClass) {
  dialogClass_ = dialogClass;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // The class is registered only when this module has none of that name, so the first Create's
  // class style, background and dialog flag hold for every later window of the same class name.
  if (!GetClassInfoExW(instance, className, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    // DLGWINDOWEXTRA reserves the bytes DefDlgProcW keeps its state in; Procedure reads this size
    // back to tell a dialog class from a plain one.
    wc.cbWndExtra = dialogClass ? DLGWINDOWEXTRA : 0;
    wc.lpfnWndProc = &Window::Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!RegisterClassExW(&wc)) throw Error(u"Error creating window class");
  }
  // this goes in as the creation parameter, so Procedure binds the object at WM_NCCREATE, before
  // CreateWindowExW returns.
  hwnd_ = CreateWindowExW(exStyle, className, title, style & ~WS_VISIBLE, 0, 0, 0, 0, owner, nullptr, instance, this);
  if (!hwnd_) throw Error(u"Error creating window");
}

LRESULT Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return dialogClass_ ? DefDlgProcW(hwnd_, message, wParam, lParam) : DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) {
    // Before WM_NCCREATE and after the object has gone: the class's own
    // default (a dialog class keeps its dialog manager state consistent).
    const bool dialog = GetClassLongPtrW(hwnd, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA;
    return dialog ? DefDlgProcW(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
  }
  try {
    return self->OnMessage(message, wParam, lParam);
  } catch (...) {
    self->errors_.ShowCurrentException();
    return 0;
  }
}

}  // namespace vorneka::win32
