// See TrayIcon.h.
#include "platform/win32/TrayIcon.h"

#include <algorithm>

namespace vorneka::win32 {

TrayIcon::TrayIcon(HWND host, UINT callbackMessage, HICON icon, const std::u16string& tip) {
  data_.cbSize = sizeof data_;
  data_.hWnd = host;
  data_.uID = 1;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = icon;
  const std::size_t n = std::min(tip.size(), std::size(data_.szTip) - 1);
  std::copy(tip.begin(), tip.begin() + std::ptrdiff_t(n), data_.szTip);
  data_.szTip[n] = L'\0';
}

TrayIcon::~TrayIcon() { Remove(); }

void TrayIcon::Add() { added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE; }

void TrayIcon::Remove() {
  if (added_) Shell_NotifyIconW(NIM_DELETE, &data_);
  added_ = false;
}

TrayIcon::Action TrayIcon::OnCallback(LPARAM lParam) {
  switch (UINT(lParam)) {
    case WM_LBUTTONDOWN:
      clickPending_ = true;
      return Action::None;
    case WM_LBUTTONUP:
      if (!clickPending_) return Action::None;
      clickPending_ = false;
      return Action::Click;
    case WM_RBUTTONUP:
      return Action::Menu;
    default:
      return Action::None;
  }
}

}  // namespace vorneka::win32
