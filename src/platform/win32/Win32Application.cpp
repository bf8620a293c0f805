// See Win32Application.h.
#include "platform/win32/Win32Application.h"

#include <string>

#include "core/Error.h"
#include "forms/App/FirstStart.h"
#include "forms/Background/TForm_Background.h"
#include "platform/win32/DialogShell.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {
constexpr UINT kTrayMessage = WM_APP + 1;
}

Win32Application::Win32Application(const ErrorBox& errors, const std::u16string& title,
                                   TrayIcon::IconLoader loadTrayIcon)
    : Window(errors), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
  // CS_DBLCLKS: the shell then reports a double click's second press as a
  // double-click message, which arms nothing.
  Create(L"VornekaApplication", WS_EX_TOOLWINDOW, WS_POPUP, Wide(title), nullptr, CS_DBLCLKS);
  icon_ = std::make_unique<TrayIcon>(Handle(), kTrayMessage, loadTrayIcon, title);
}

Win32Application::~Win32Application() { icon_->Remove(); }

void Win32Application::Attach(TForm_Background& form) {
  form_ = &form;
  icon_->Add();
}

void Win32Application::AttachDialogs(DialogShell& settings, DialogShell& about) {
  settingsDialog_ = &settings;
  aboutDialog_ = &about;
}

bool Win32Application::PreTranslate(MSG& msg) {
  return (settingsDialog_ && settingsDialog_->PreTranslate(msg)) || (aboutDialog_ && aboutDialog_->PreTranslate(msg));
}

void Win32Application::SetMakeScreenshotShortcut(const std::u16string& text) {
  shortcut_ = text;
  menu_.SetShortcutText(text);
}

void Win32Application::ShowFirstStartNotice() {
  if (!notified_) icon_->ShowBalloon(FirstStartText(shortcut_), false);
}

void Win32Application::ShowSettingsDialog() {
  if (settingsDialog_) settingsDialog_->Show();
}

void Win32Application::ShowAboutDialog() {
  if (aboutDialog_) aboutDialog_->Show();
}

void Win32Application::ShowNotification(const std::u16string& text) {
  notified_ = true;
  icon_->ShowBalloon(text);
}

void Win32Application::Terminate() { PostQuitMessage(0); }

void Win32Application::OpenMenu() {
  SetForegroundWindow(Handle());
  // Messages that were waiting (a hot key, a timer tick) are handled before
  // the menu's own loop starts.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  POINT at{};
  GetCursorPos(&at);
  if (const std::optional<TrayCommand> command = menu_.Track(Handle(), at)) RunTrayCommand(*form_, *command);
}

LRESULT Win32Application::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTrayMessage && form_) {
    switch (icon_->OnCallback(lParam)) {
      case TrayIcon::Action::Click:
        form_->TrayIconClick();
        break;
      case TrayIcon::Action::Menu:
        OpenMenu();
        break;
      case TrayIcon::Action::None:
        break;
    }
    return 0;
  }
  if (message == WM_TIMER && icon_->OnTimer(UINT_PTR(wParam))) return 0;
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    icon_->OnAreaRecreated();  // the shell re-created the notification area
    return 0;
  }
  if (message == WM_DPICHANGED || message == WM_DISPLAYCHANGE ||
      (message == WM_SETTINGCHANGE && wParam == SPI_SETNONCLIENTMETRICS)) {
    icon_->OnScaleChanged();
    return Default(message, wParam, lParam);
  }
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION && wParam) {
    // Log-off or shut-down ends the program here without closing the main
    // form, but the settings changed since the start are written first, as
    // at exit. A failure is only logged: a box would hold up the log-off.
    if (form_) {
      try {
        form_->WriteSettingsAtSessionEnd();
      } catch (const Error& e) {
        const std::u16string line = u"vorneka: settings not written at session end: " + e.Text() + u"\n";
        OutputDebugStringW(Wide(line));
      } catch (...) {
        OutputDebugStringW(L"vorneka: settings not written at session end\n");
      }
    }
    icon_->Remove();
    ExitProcess(0);
  }
  return Default(message, wParam, lParam);
}

}  // namespace vorneka::win32
