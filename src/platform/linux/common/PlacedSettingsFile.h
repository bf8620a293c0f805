// Settings.ini where this copy keeps it (beside the executable, or in the
// user's settings folder; see UserFolders.h), as the overlay form reads and
// writes it. A file the program creates on Linux is UTF-8, the system's
// encoding; a path in it whose bytes are not UTF-8 is written as those
// bytes and read back as the same path.
#pragma once

#include <string>

#include "core/Settings.h"
#include "core/SettingsPlace.h"
#include "core/TextCodec.h"
#include "ports/ISettingsFile.h"

namespace vorneka::linuxshell {

class PlacedSettingsFile final : public ISettingsFile {
 public:
  explicit PlacedSettingsFile(SettingsPlace place) : place_(std::move(place)) {}

  std::u16string Read(TSettings& settings) override { return ReadSettingsFromFile(settings, LocationOf(place_, u'/', codec_)); }
  void Write(const TSettings& settings) override { WriteSettingsToFile(settings, LocationOf(place_, u'/', codec_)); }

 private:
  SettingsPlace place_;
  Utf8KeepingBytesCodec codec_;
};

}  // namespace vorneka::linuxshell
