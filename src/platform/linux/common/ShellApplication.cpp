// See ShellApplication.h.
#include "platform/linux/common/ShellApplication.h"

#include <QCoreApplication>

#include "forms/Background/TForm_Background.h"

namespace vorneka::linuxshell {

ShellApplication::ShellApplication(const ErrorBox& errors, const Image& trayPicture,
                                   std::function<void()> showSettings, std::function<void()> showAbout)
    : errors_(errors),
      trayPicture_(trayPicture),
      showSettings_(std::move(showSettings)),
      showAbout_(std::move(showAbout)) {}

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

void ShellApplication::ShowSettingsDialog() { showSettings_(); }

void ShellApplication::ShowAboutDialog() { showAbout_(); }

void ShellApplication::ShowNotification(const std::u16string& text) {
  // FormCreate may report before the icon exists; shown once it does.
  if (tray_)
    tray_->ShowMessage(text);
  else
    pendingNotification_ = text;
}

void ShellApplication::Terminate() { QCoreApplication::exit(0); }

}  // namespace vorneka::linuxshell
