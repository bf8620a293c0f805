// Settings.ini beside vorneka.exe; a file the program creates is written in
// the system's 8-bit code page.
#pragma once

#include "ports/ISettingsFile.h"
#include "platform/win32/AnsiCodePageCodec.h"

namespace vorneka::win32 {

class Win32SettingsFile : public ISettingsFile {
 public:
  void Read(TSettings& settings) override;
  void Write(const TSettings& settings) override;

 private:
  AnsiCodePageCodec codec_;
};

}  // namespace vorneka::win32
