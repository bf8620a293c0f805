// The notification-area icon: added at start, added again when the shell
// re-creates the notification area, removed at the end. At logon the
// program may start before the notification area answers: a failed add is
// tried again on a timer of the host window (every two seconds for a
// minute), since no "TaskbarCreated" follows it. It turns the shell's
// mouse notifications into the two things the program does with them: a
// left click (arms a capture) and a right-button release (opens the menu).
// Its picture is loaded again at the size of the moment whenever the
// notification area is re-created or the display's scale changes (one
// loaded once at the start would be shown blurred at another scale).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace vorneka::win32 {

class TrayIcon {
 public:
  enum class Action { None, Click, Menu };

  // The system's call; a test passes its own.
  using NotifyFunction = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
  // Makes the icon's picture for the host window at the size of the
  // moment; the tray icon destroys it when it is replaced. Null: none.
  using IconLoader = HICON (*)(HWND host);
  // The host's timer that retries a failed add.
  static constexpr UINT_PTR kRetryTimerId = 0x7141;

  // host receives callbackMessage for the icon, and the retry timer's
  // WM_TIMER (to be handed to OnTimer); the loader's icon and tip are shown.
  TrayIcon(HWND host, UINT callbackMessage, IconLoader loadIcon, const std::u16string& tip,
           NotifyFunction notify = &Shell_NotifyIconW, UINT retryMs = 2000, int retries = 30);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon to the notification area; after a failure the retry
  // timer runs until an add succeeds or the retries are spent (the program
  // is then reached through its hot key only).
  void Add();
  // Removes the icon; the removal is sent even when no add was seen to
  // succeed (a shell that timed out may have shown it), so no ghost stays.
  void Remove();
  bool Added() const { return added_; }

  // A WM_TIMER of the host; true when it was the retry timer.
  bool OnTimer(UINT_PTR timerId);

  // The notification area was re-created ("TaskbarCreated"): the picture
  // loaded again and the icon added again.
  void OnAreaRecreated();
  // The display's scale or size changed (WM_DPICHANGED, WM_DISPLAYCHANGE,
  // WM_SETTINGCHANGE): the picture loaded again and shown.
  void OnScaleChanged();

  // A balloon from the icon, titled with its tip, with the warning icon or
  // the information icon; kept until the icon is added when it is not
  // there yet.
  void ShowBalloon(const std::u16string& text, bool warning = true);

  // The callback message's lParam (the mouse message over the icon).
  // A press notes a pending click and its release reports it; the second
  // press of a double click arrives as a double-click message, which notes
  // nothing, so a double click is one click.
  Action OnCallback(LPARAM lParam);

 private:
  void StopRetrying();
  void Reload();

  NOTIFYICONDATAW data_{};
  NotifyFunction notify_;
  IconLoader loadIcon_;
  UINT retryMs_;
  int retries_;
  int retriesLeft_ = 0;
  bool retrying_ = false;
  bool tried_ = false;  // an add was sent since the last removal
  bool added_ = false;
  bool clickPending_ = false;
  std::u16string pendingBalloon_;
  bool pendingWarning_ = true;
};

}  // namespace vorneka::win32
