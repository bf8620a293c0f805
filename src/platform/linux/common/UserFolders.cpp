// See UserFolders.h.
#include "platform/linux/common/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

namespace {

// $XDG_CONFIG_HOME/vorneka, or ~/.config/vorneka.
std::u16string UserSettingsFolder() {
  return FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vorneka"));
}

// The XDG pictures folder when it exists, else the home folder.
std::u16string PicturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // An empty answer or a folder missing on disk both fall back to home.
  if (!pictures.isEmpty() && QDir(pictures).exists()) return FromQString(pictures);
  return FromQString(QDir::homePath());
}

}  // namespace

SettingsPlace ChooseLinuxSettingsPlace(const std::u16string& exeFolder) {
  // ProbeExeFolder's result decides whether the executable's folder is used, as a portable copy.
  return ChooseSettingsPlace(ProbeExeFolder(exeFolder), exeFolder, UserSettingsFolder(), PicturesFolder(), u'/');
}

QString UserStateFile(const QString& name) {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative or unset XDG_STATE_HOME is not used. With HOME=/home/u and "no-tray-notice-given",
  // the result is /home/u/.local/state/vorneka/no-tray-notice-given.
  if (QDir::isRelativePath(state)) {
    const QString home = qEnvironmentVariable("HOME");
    // An empty result tells the caller to skip writing; ShellApplication checks mark.empty().
    if (QDir::isRelativePath(home)) return {};
    state = home + QStringLiteral("/.local/state");
  }
  return state + QStringLiteral("/vorneka/") + name;
}

}  // namespace vorneka::linuxshell
