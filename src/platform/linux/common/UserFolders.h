// Where this copy keeps its settings and pictures on Linux: beside the
// executable when it may write there (a portable copy), otherwise in the
// user's XDG folders ($XDG_CONFIG_HOME/vorneka, the pictures folder).
#pragma once

#include <string>

#include "core/SettingsPlace.h"

namespace vorneka::linuxshell {

// exeFolder: the executable's folder. Reads the disk and the environment.
SettingsPlace ChooseLinuxSettingsPlace(const std::u16string& exeFolder);

}  // namespace vorneka::linuxshell
