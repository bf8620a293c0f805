// A settings file in memory: what a read finds, what a write stored, and
// switches that make writing fail as a read-only folder does and reading as
// a disk that fails.
#pragma once

#include <optional>
#include <string>

#include "core/Error.h"
#include "core/Settings.h"
#include "fakes/CallLog.h"
#include "ports/ISettingsFile.h"

namespace vorneka {

class FakeSettingsFile final : public ISettingsFile {
 public:
  explicit FakeSettingsFile(CallLog& log) : log_(log) {}

  TSettings content;  // what Read finds
  std::optional<TSettings> written;
  bool failWrite = false;
  bool failRead = false;
  std::u16string refusal;  // what Read reports (a file too large); content then holds the defaults

  std::u16string Read(TSettings& settings) override {
    log_.Add("ReadSettings");
    if (failRead) throw Error(u"Unable to read /bad/Settings.ini");
    settings = content;
    return refusal;
  }
  void Write(const TSettings& settings) override {
    log_.Add("WriteSettings");
    if (failWrite) throw Error(u"Unable to write to /ro/Settings.ini");
    written = settings;
  }

 private:
  CallLog& log_;
};

}  // namespace vorneka
