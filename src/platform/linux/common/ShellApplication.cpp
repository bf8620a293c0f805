// See ShellApplication.h.
#include "platform/linux/common/ShellApplication.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "forms/App/NoTrayNotice.h"
#include "platform/linux/common/QtText.h"
#include "platform/linux/common/UserFolders.h"

namespace vorneka::linuxshell {

ShellApplication::ShellApplication(std::u16string title, IFormEvents& events, const Image& trayPicture,
                                   IDisplayTray* displayTray, std::function<void()> showSettings,
                                   std::function<void()> showAbout)
    : title_(std::move(title)),
      events_(events),
      trayPicture_(trayPicture),
      displayTray_(displayTray),
      showSettings_(std::move(showSettings)),
      showAbout_(std::move(showAbout)) {}

ShellApplication::~ShellApplication() = default;

void ShellApplication::ShowTrayIcon() {
  trayHost_ = std::make_unique<TrayHostWatch>(displayTray_, [this] { MakeTrayIcon(); },
                                              [this] { NoTrayHostAtStart(); });
}

void ShellApplication::MakeTrayIcon() {
  tray_ = std::make_unique<TrayIcon>(trayPicture_, title_,
                                     TrayIcon::Handlers{
                                         [this] { events_.TrayClick(); },
                                         [this](TrayCommand command) { events_.TrayMenu(command); },
                                     });
  tray_->SetShortcutText(shortcut_);
  if (!pendingNotification_.empty()) tray_->ShowMessage(pendingNotification_);
  pendingNotification_.clear();
}

void ShellApplication::NoTrayHostAtStart() {
  // Said once on stderr at each start: without a tray the desktop's
  // shortcut is the way in.
  std::fprintf(stderr,
               "vorneka: no system tray (%s%sStatusNotifierItem host) in this session; the program runs on, "
               "and 'vorneka --capture' arms the overlay\n",
               displayTray_ ? displayTray_->Name() : "", displayTray_ ? " or " : "");
  // The notification only once per user: it tells where the commands are,
  // which does not change from one start to the next.
  const std::filesystem::path mark(
      QFile::encodeName(UserStateFile(QStringLiteral("no-tray-notice-given"))).toStdString());
  std::error_code error;
  if (!mark.empty() && std::filesystem::exists(mark, error)) return;
  // Not from a tray that comes later: the notice would then be untrue.
  Notify(std::u16string(kNoTrayNoticeText), false);
  if (mark.empty()) return;
  std::filesystem::create_directories(mark.parent_path(), error);
  std::ofstream(mark) << "given\n";
}

void ShellApplication::SetMakeScreenshotShortcut(const std::u16string& text) {
  // FormCreate sets it before the icon exists; it is applied when it does.
  shortcut_ = text;
  if (tray_) tray_->SetShortcutText(text);
}

void ShellApplication::ShowSettingsDialog() { showSettings_(); }

void ShellApplication::ShowAboutDialog() { showAbout_(); }

void ShellApplication::ShowNotification(const std::u16string& text) { Notify(text, true); }

void ShellApplication::Notify(const std::u16string& text, bool trayToo) {
  // A terminal, a journal or a test reads the same words.
  std::fprintf(stderr, "vorneka: %s\n", ToQString(text).toUtf8().constData());
  notifications_.Send(ToQString(title_), ToQString(text), [this, text, trayToo] {
    // No notification service: the tray icon shows it, once it exists.
    if (!trayToo) return;
    if (tray_)
      tray_->ShowMessage(text);
    else
      pendingNotification_ = text;
  });
}

void ShellApplication::Terminate() { QCoreApplication::exit(0); }

}  // namespace vorneka::linuxshell
