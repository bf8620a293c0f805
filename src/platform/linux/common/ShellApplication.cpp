// See ShellApplication.h.
#include "platform/linux/common/ShellApplication.h"

#include <QCoreApplication>

#include "forms/Background/TForm_Background.h"

namespace vorneka::linuxshell {

ShellApplication::ShellApplication(const ErrorBox& errors, const Image& trayPicture)
    : errors_(errors), trayPicture_(trayPicture) {}

ShellApplication::~ShellApplication() = default;

void ShellApplication::Attach(TForm_Background& form) {
  tray_ = std::make_unique<TrayIcon>(
      trayPicture_, errors_.Title(),
      TrayIcon::Handlers{
          [this, &form] { errors_.Run([&] { form.TrayIconClick(); }); },
          [this, &form](TrayCommand command) { errors_.Run([&] { RunTrayCommand(form, command); }); },
      });
  tray_->SetShortcutText(shortcut_);
  if (!pendingNotification_.empty()) tray_->ShowMessage(pendingNotification_);
  pendingNotification_.clear();
}

void ShellApplication::SetMakeScreenshotShortcut(const std::u16string& text) {
  // FormCreate sets it before the icon exists; it is applied when it does.
  shortcut_ = text;
  if (tray_) tray_->SetShortcutText(text);
}

void ShellApplication::SetDialogs(std::function<void()> showSettings, std::function<void()> showAbout) {
  showSettings_ = std::move(showSettings);
  showAbout_ = std::move(showAbout);
}

void ShellApplication::ShowSettingsDialog() {
  if (showSettings_) showSettings_();
}

void ShellApplication::ShowAboutDialog() {
  if (showAbout_) showAbout_();
}

void ShellApplication::ShowNotification(const std::u16string& text) {
  // FormCreate may report before the icon exists; shown once it does.
  if (tray_)
    tray_->ShowMessage(text);
  else
    pendingNotification_ = text;
}

void ShellApplication::Terminate() { QCoreApplication::exit(0); }

}  // namespace vorneka::linuxshell
