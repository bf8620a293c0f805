// The base of every window of the shell: registers its window class once,
// routes the window procedure to a member function, and is the point where a
// failed handler ends: an exception leaving a handler is caught here, before
// it could cross the system's frames, and shown in the error box.
#pragma once

#include <windows.h>

#include "platform/win32/ErrorBox.h"

namespace vorneka::win32 {

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }

 protected:
  explicit Window(const ErrorBox& errors) : errors_(errors) {}

  // Creates the window (never visible at creation). className is registered
  // with this class's procedure the first time it is used. owner is the
  // parent for a WS_CHILD style. A dialog-class window gets the dialog
  // manager's default handling (DefDlgProc: the default button, focus kept
  // across activation, Tab through WS_EX_CONTROLPARENT children).
  void Create(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title, HWND owner,
              UINT classStyle = 0, HBRUSH background = nullptr, bool dialogClass = false);

  // Handles one message; returns what the window procedure returns. Calls
  // Default for anything it does not handle.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  const ErrorBox& Errors() const { return errors_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  const ErrorBox& errors_;
  HWND hwnd_ = nullptr;
  bool dialogClass_ = false;
};

}  // namespace vorneka::win32
