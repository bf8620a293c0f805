// See Win32SettingsFile.h.
#include "platform/win32/Win32SettingsFile.h"

#include "core/Settings.h"

namespace vorneka::win32 {

void Win32SettingsFile::Read(TSettings& settings) { ReadSettingsFromFile(settings, LocationOf(place_, u'\\', codec_)); }

void Win32SettingsFile::Write(const TSettings& settings) {
  WriteSettingsToFile(settings, LocationOf(place_, u'\\', codec_));
}

}  // namespace vorneka::win32
