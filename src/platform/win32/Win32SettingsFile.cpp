// See Win32SettingsFile.h.
#include "platform/win32/Win32SettingsFile.h"

#include "core/Settings.h"
#include "platform/win32/ExePath.h"

namespace vorneka::win32 {

// The folder is computed afresh for each read and write, as the file's
// rules ask.
void Win32SettingsFile::Read(TSettings& settings) { ReadSettingsFromFile(settings, {ExeFolder(), u'\\', codec_}); }

void Win32SettingsFile::Write(const TSettings& settings) {
  WriteSettingsToFile(settings, {ExeFolder(), u'\\', codec_});
}

}  // namespace vorneka::win32
