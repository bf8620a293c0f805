// Settings.ini beside the executable, as the overlay form reads and writes
// it. A file the program creates on Linux is UTF-8, the system's encoding.
#pragma once

#include <string>

#include "core/Settings.h"
#include "core/TextCodec.h"
#include "ports/ISettingsFile.h"

namespace vorneka::x11 {

class ExeFolderSettingsFile final : public ISettingsFile {
 public:
  explicit ExeFolderSettingsFile(std::u16string exeFolder) : exeFolder_(std::move(exeFolder)) {}

  void Read(TSettings& settings) override { ReadSettingsFromFile(settings, Location()); }
  void Write(const TSettings& settings) override { WriteSettingsToFile(settings, Location()); }

 private:
  SettingsLocation Location() const { return {exeFolder_, u'/', codec_}; }

  std::u16string exeFolder_;
  Utf8Codec codec_;
};

}  // namespace vorneka::x11
