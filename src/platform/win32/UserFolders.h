// Where this copy keeps its settings and pictures on Windows: beside
// vorneka.exe when it may write there (a portable copy), otherwise
// %APPDATA%\Vorneka and the Pictures known folder (a copy under Program
// Files, which cannot write beside itself).
#pragma once

#include <string>

#include "core/SettingsPlace.h"

namespace vorneka::win32 {

// exeFolder: the executable's folder. Reads the disk and the known folders.
SettingsPlace ChooseWindowsSettingsPlace(const std::u16string& exeFolder);

}  // namespace vorneka::win32
