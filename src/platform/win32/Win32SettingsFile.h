// Settings.ini where this copy keeps it (beside vorneka.exe, or in
// %APPDATA%\Vorneka; see UserFolders.h); a file the program creates is
// written in the system's 8-bit code page, or in UTF-16LE once a value
// does not fit that code page.
#pragma once

#include "core/SettingsPlace.h"
#include "ports/ISettingsFile.h"
#include "platform/win32/AnsiCodePageCodec.h"

namespace vorneka::win32 {

class Win32SettingsFile : public ISettingsFile {
 public:
  explicit Win32SettingsFile(SettingsPlace place) : place_(std::move(place)) {}

  std::u16string Read(TSettings& settings) override;
  void Write(const TSettings& settings) override;

 private:
  SettingsPlace place_;
  AnsiCodePageCodec codec_;
};

}  // namespace vorneka::win32
