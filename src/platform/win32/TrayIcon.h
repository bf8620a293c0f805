// The notification-area icon: added at start, added again when the shell
// re-creates the notification area, removed at the end. It turns the shell's
// mouse notifications into the two things the program does with them: a
// left click (arms a capture) and a right-button release (opens the menu).
#pragma once

#include <windows.h>

#include <string>
#include <shellapi.h>

#include <string>

namespace vorneka::win32 {

class TrayIcon {
 public:
  enum class Action { None, Click, Menu };

  // host receives callbackMessage for the icon; icon and tip are shown.
  // The icon handle stays the caller's.
  TrayIcon(HWND host, UINT callbackMessage, HICON icon, const std::u16string& tip);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon to the notification area; a failure is ignored (the
  // program is then reached through its hot key only).
  void Add();
  void Remove();

  // A warning balloon from the icon, titled with its tip; kept until the
  // icon is added when it is not there yet.
  void ShowBalloon(const std::u16string& text);

  // The callback message's lParam (the mouse message over the icon).
  // A press notes a pending click and its release reports it; the second
  // press of a double click arrives as a double-click message, which notes
  // nothing, so a double click is one click.
  Action OnCallback(LPARAM lParam);

 private:
  NOTIFYICONDATAW data_{};
  bool added_ = false;
  bool clickPending_ = false;
  std::u16string pendingBalloon_;
};

}  // namespace vorneka::win32
