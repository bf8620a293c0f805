// The overlay form's window: a borderless, top-most, layered tool window
// (no taskbar button) with one constant opacity and lime as its colour key,
// so the selection's interior is see-through and passes the mouse to the
// window beneath. It shows the image the portable form renders: WM_PAINT
// copies the area to paint from that image into a back-buffer DIB and blits
// it in one piece, so nothing flickers. Mouse, key, hot-key and
// timer messages go to the form's handlers. While it is shown the
// program's other windows (the dialogs, the folder browser, an error box)
// are hidden, so they are neither above the overlay nor in the picture; they
// come back, not activated, when it hides.
#pragma once

#include <memory>
#include <vector>

#include "ports/IOverlayWindow.h"
#include "platform/win32/DibSection.h"
#include "platform/win32/TimerResolution.h"
#include "platform/win32/Window.h"

namespace vorneka {
class TForm_Background;
}

namespace vorneka::win32 {

class Win32Timers;
class Win32Screen;

class OverlayWindow final : public Window, public IOverlayWindow {
 public:
  // title is the form's caption. The window exists from here on and is never
  // re-created, so the hot keys registered on it stay bound. The timer
  // resolution is raised while the window is shown (a test passes one with
  // its own functions).
  OverlayWindow(const ErrorBox& errors, const std::u16string& title,
                std::unique_ptr<TimerResolution> resolution = std::make_unique<TimerResolution>());

  // The form and the timers whose messages this window delivers, and the
  // screen whose Origin the form's bounds are given from.
  void Attach(TForm_Background& form, Win32Timers& timers, const Win32Screen& screen);

  void Prepare(Pixel keyColour) override;
  void SetBounds(const Rect& bounds) override;
  void SetAlpha(int alpha) override;
  void Show() override;
  void Hide() override;
  void Invalidate(const Rect& rect) override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint();
  void OnButton(UINT message, WPARAM wParam, LPARAM lParam);

  TForm_Background* form_ = nullptr;
  Win32Timers* timers_ = nullptr;
  const Win32Screen* screen_ = nullptr;
  COLORREF key_ = RGB(0, 255, 0);
  BYTE alpha_ = 255;
  std::unique_ptr<DibSection> backBuffer_;
  std::vector<HWND> hiddenWhileShown_;
  std::unique_ptr<TimerResolution> resolution_;
};

}  // namespace vorneka::win32
