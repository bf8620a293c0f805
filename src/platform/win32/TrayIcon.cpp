// See TrayIcon.h.
#include "platform/win32/TrayIcon.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace vorneka::win32 {

namespace {

// text into a fixed field of the notification data, cut to fit with its
// terminating null.
template <std::size_t N>
void CopyTruncated(wchar_t (&field)[N], std::u16string_view text) {
  // N - 1 keeps room for the null: with N = 128 and a 200-unit text, 127 units are copied and
  // field[127] ends it; an empty text leaves only field[0] = 0.
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy(text.begin(), text.begin() + std::ptrdiff_t(n), field);
  field[n] = L'\0';
}

}  // namespace

// Nothing is added here: Add must be called. The loaded picture belongs to this object.
TrayIcon::TrayIcon(HWND host, UINT callbackMessage, IconLoader loadIcon, const std::u16string& tip,
                   NotifyFunction notify, UINT retryMs, int retries)
    : notify_(notify), loadIcon_(loadIcon), retryMs_(retryMs), retries_(retries) {
  data_.cbSize = sizeof data_;
  data_.hWnd = host;
  data_.uID = 1;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = loadIcon_ ? loadIcon_(host) : nullptr;
  CopyTruncated(data_.szTip, std::u16string_view(tip));
}

// The removal goes out before the picture it shows is destroyed.
TrayIcon::~TrayIcon() {
  Remove();
  if (data_.hIcon) DestroyIcon(data_.hIcon);
}

void TrayIcon::Reload() {
  HICON fresh = loadIcon_ ? loadIcon_(data_.hWnd) : nullptr;
  if (!fresh) return;  // the old picture stays rather than none
  HICON old = std::exchange(data_.hIcon, fresh);
  // While not added, the fresh picture just waits in data_ for the next Add.
  if (added_) {
    NOTIFYICONDATAW change = data_;
    // Only the picture is resent; tip and callback stay as they are.
    change.uFlags = NIF_ICON;
    notify_(NIM_MODIFY, &change);
  }
  if (old) DestroyIcon(old);
}

void TrayIcon::OnAreaRecreated() {
  added_ = false;  // the new area holds no icon of ours yet
  Reload();
  Add();
}

void TrayIcon::OnScaleChanged() { Reload(); }

void TrayIcon::Add() {
  tried_ = true;
  added_ = notify_(NIM_ADD, &data_) != FALSE;
  // The count is refilled only when a retry series starts, so adds made from OnTimer do not
  // restart it.
  if (!added_ && !retrying_) {
    retriesLeft_ = retries_;
    retrying_ = SetTimer(data_.hWnd, kRetryTimerId, retryMs_, nullptr) != 0;
  }
  if (added_) StopRetrying();
  if (added_ && !pendingBalloon_.empty()) {
    // exchange empties the pending text, so the balloon is shown once.
    ShowBalloon(std::exchange(pendingBalloon_, {}), pendingWarning_);
  }
}

void TrayIcon::ShowBalloon(const std::u16string& text, bool warning) {
  if (!added_) {
    pendingBalloon_ = text;
    pendingWarning_ = warning;
    return;
  }
  // Copied so that hWnd and uID name our icon.
  NOTIFYICONDATAW balloon = data_;
  balloon.uFlags = NIF_INFO;
  balloon.dwInfoFlags = warning ? NIIF_WARNING : NIIF_INFO;
  CopyTruncated(balloon.szInfo, std::u16string_view(text));
  CopyTruncated(balloon.szInfoTitle, std::u16string_view(reinterpret_cast<const char16_t*>(data_.szTip)));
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
  // With retries_ = 30, ticks 1 to 30 each retry once, and tick 31 takes the count to -1 and
  // stops.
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
