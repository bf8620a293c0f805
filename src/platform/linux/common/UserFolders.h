// Where this copy keeps its settings and pictures on Linux: beside the
// executable when it may write there (a portable copy), otherwise in the
// user's XDG folders ($XDG_CONFIG_HOME/vorneka, the pictures folder).
#pragma once

#include <string>

#include <QString>

#include "core/SettingsPlace.h"

namespace vorneka::linuxshell {

// exeFolder: the executable's folder. Reads the disk and the environment.
SettingsPlace ChooseLinuxSettingsPlace(const std::u16string& exeFolder);

// A file of the user's own state, kept whichever copy runs (marks that a
// notice was given, the shortcut asked of the desktop):
// $XDG_STATE_HOME/vorneka/NAME, else ~/.local/state/vorneka/NAME. Empty when
// neither variable is an absolute path, so nothing is written elsewhere.
QString UserStateFile(const QString& name);

}  // namespace vorneka::linuxshell
