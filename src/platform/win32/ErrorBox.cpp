// See ErrorBox.h.
#include "platform/win32/ErrorBox.h"

#include <windows.h>

#include "core/Error.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

void ErrorBox::Show(const std::u16string& text) const {
  // No owner: the overlay may be hidden at this moment, and a hidden owner
  // would hide the box with it. Top-most, so a still-shown overlay (it closes
  // only when the queued cancel is handled) does not cover the box.
  HWND active = GetForegroundWindow();
  MessageBoxW(nullptr, Wide(text), Wide(title_), MB_OK | MB_ICONERROR | MB_TOPMOST);
  // Without an owner the box hands the foreground to no one in particular:
  // a dialog that was in front (the settings dialog whose OK failed) gets
  // it back, so its keys work on.
  DWORD pid = 0;
  if (active && IsWindowVisible(active) && GetWindowThreadProcessId(active, &pid) && pid == GetCurrentProcessId())
    SetForegroundWindow(active);
}

void ErrorBox::ShowCurrentException() const {
  try {
    throw;
  } catch (const Error& e) {
    Show(e.Text());
  } catch (const std::exception& e) {
    // Standard exceptions carry ASCII descriptions (bad_alloc and the like).
    const std::string what = e.what();
    Show(std::u16string(what.begin(), what.end()));
  } catch (...) {
    Show(u"Unknown error");
  }
}

}  // namespace vorneka::win32
