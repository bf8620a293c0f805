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
  if (!pictures.isEmpty() && QDir(pictures).exists()) return FromQString(pictures);
  return FromQString(QDir::homePath());
}

}  // namespace

SettingsPlace ChooseLinuxSettingsPlace(const std::u16string& exeFolder) {
  return ChooseSettingsPlace(ProbeExeFolder(exeFolder), exeFolder, UserSettingsFolder(), PicturesFolder(), u'/');
}

}  // namespace vorneka::linuxshell
