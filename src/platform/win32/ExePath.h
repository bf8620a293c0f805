// The running executable's full path (GetModuleFileNameW, without the
// MAX_PATH limit), from which the settings file's folder and the
// application title derive.
#pragma once

#include <string>

namespace vorneka::win32 {

std::u16string ExePath();
// Everything up to and including the last backslash.
std::u16string ExeFolder();

}  // namespace vorneka::win32
