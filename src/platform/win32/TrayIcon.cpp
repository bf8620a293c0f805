// See TrayIcon.h.
#include "platform/win32/TrayIcon.h"

#include <algorithm>
#include <utility>

namespace vorneka::win32 {

TrayIcon::TrayIcon(HWND host, UINT callbackMessage, HICON icon, const std::u16string& tip, NotifyFunction notify,
                   UINT retryMs, int retries)
    : notify_(notify), retryMs_(retryMs), retries_(retries) {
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

void TrayIcon::Add() {
  tried_ = true;
  added_ = notify_(NIM_ADD, &data_) != FALSE;
  if (!added_ && !retrying_) {
    retriesLeft_ = retries_;
    retrying_ = SetTimer(data_.hWnd, kRetryTimerId, retryMs_, nullptr) != 0;
  }
  if (added_) StopRetrying();
  if (added_ && !pendingBalloon_.empty()) {
    const std::u16string text = std::move(pendingBalloon_);
    pendingBalloon_.clear();
    ShowBalloon(text);
  }
}

void TrayIcon::ShowBalloon(const std::u16string& text) {
  if (!added_) {
    pendingBalloon_ = text;
    return;
  }
  NOTIFYICONDATAW balloon = data_;
  balloon.uFlags = NIF_INFO;
  balloon.dwInfoFlags = NIIF_WARNING;
  const std::size_t n = std::min(text.size(), std::size(balloon.szInfo) - 1);
  std::copy(text.begin(), text.begin() + std::ptrdiff_t(n), balloon.szInfo);
  balloon.szInfo[n] = L'\0';
  const std::size_t t = std::min(wcslen(data_.szTip), std::size(balloon.szInfoTitle) - 1);
  std::copy(data_.szTip, data_.szTip + t, balloon.szInfoTitle);
  balloon.szInfoTitle[t] = L'\0';
  notify_(NIM_MODIFY, &balloon);
}

void TrayIcon::Remove() {
  StopRetrying();
  if (tried_) notify_(NIM_DELETE, &data_);
  tried_ = added_ = false;
}

bool TrayIcon::OnTimer(UINT_PTR timerId) {
  if (timerId != kRetryTimerId) return false;
  if (!retrying_) return true;  // a tick queued before the timer was killed
  if (--retriesLeft_ < 0) {
    StopRetrying();
    return true;
  }
  Add();
  return true;
}

void TrayIcon::StopRetrying() {
  if (retrying_) KillTimer(data_.hWnd, kRetryTimerId);
  retrying_ = false;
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
