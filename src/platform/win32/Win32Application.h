// The shell's application object: a hidden top-level window that is never
// shown (so no taskbar button), hosting the tray icon and its menu, owning
// the two dialog windows and ending the message loop. It plays the role that
// the form's "application window" plays for the tray: it is made the
// foreground window before the menu opens. At the end of the session it
// writes the settings file as "Выход" does.
#pragma once

#include <memory>

#include "ports/IApplication.h"
#include "platform/win32/TrayIcon.h"
#include "platform/win32/TrayMenu.h"
#include "platform/win32/Window.h"

namespace vorneka {
class TForm_Background;
}

namespace vorneka::win32 {

class DialogShell;

class Win32Application final : public Window, public IApplication {
 public:
  // title is the tray icon's tooltip; loadTrayIcon makes its picture, at
  // the start and again at every change of scale.
  Win32Application(const ErrorBox& errors, const std::u16string& title, TrayIcon::IconLoader loadTrayIcon);
  ~Win32Application() override;

  // The form whose handlers the tray runs; adds the icon.
  void Attach(TForm_Background& form);
  // The two dialogs that "Настройки" and "О программе" show (kept by the
  // caller for the program's life).
  void AttachDialogs(DialogShell& settings, DialogShell& about);

  // The dialogs' keyboard handling (Tab, Enter, Esc, arrows) for a message
  // of the loop; true when a dialog took it.
  bool PreTranslate(MSG& msg);

  // The first start's notification (the icon's place and the hot key),
  // unless a warning was shown since the start: that one stays.
  void ShowFirstStartNotice();

  void SetMakeScreenshotShortcut(const std::u16string& text) override;
  void ShowSettingsDialog() override;
  void ShowAboutDialog() override;
  void ShowNotification(const std::u16string& text) override;
  void Terminate() override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OpenMenu();

  UINT taskbarCreated_;
  std::unique_ptr<TrayIcon> icon_;
  TrayMenu menu_;
  DialogShell* settingsDialog_ = nullptr;
  DialogShell* aboutDialog_ = nullptr;
  TForm_Background* form_ = nullptr;
  std::u16string shortcut_;  // the menu's shortcut text
  bool notified_ = false;    // a notification was shown
};

}  // namespace vorneka::win32
