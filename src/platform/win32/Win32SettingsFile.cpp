// See Win32SettingsFile.h.
#include "platform/win32/Win32SettingsFile.h"

#include "core/Settings.h"

namespace vorneka::win32 {

std::u16string Win32SettingsFile::Read(TSettings& settings) { return ReadSettingsFromFile(settings, LocationOf(place_, u'\\', codec_)); }

void Win32SettingsFile::Write(const TSettings& settings) {
  // A value outside the code page makes the file UTF-16LE rather than "?".
  SettingsLocation where = LocationOf(place_, u'\\', codec_);
  where.Utf16WhenNeeded = true;
  WriteSettingsToFile(settings, where);
}

}  // namespace vorneka::win32
