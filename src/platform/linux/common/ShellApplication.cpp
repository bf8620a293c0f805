// See ShellApplication.h.
#include "platform/linux/common/ShellApplication.h"

#include <QCoreApplication>

#include <utility>

namespace vorneka::linuxshell {

ShellApplication::ShellApplication(std::u16string title, IFormEvents& events, const Image& trayPicture,
                                   std::function<void()> showSettings, std::function<void()> showAbout)
    : title_(std::move(title)),
      events_(events),
      trayPicture_(trayPicture),
      showSettings_(std::move(showSettings)),
      showAbout_(std::move(showAbout)) {}

ShellApplication::~ShellApplication() = default;

void ShellApplication::ShowTrayIcon() {
  tray_ = std::make_unique<TrayIcon>(trayPicture_, title_,
                                     TrayIcon::Handlers{
                                         [this] { events_.TrayClick(); },
                                         [this](TrayCommand command) { events_.TrayMenu(command); },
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
