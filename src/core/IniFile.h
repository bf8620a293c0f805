// An INI profile on disk: read once when created, written back whole by
// UpdateFile. Reading never creates or changes the file. Writing replaces
// the file in one step (a temporary file beside it, renamed over it), so a
// failure leaves the old file whole instead of a truncated one.
#pragma once

#include <cstdint>
#include <string>

#include "core/IniDocument.h"
#include "core/IniEncoding.h"
#include "core/TextCodec.h"

namespace vorneka {

class IniFile {
 public:
  // A larger file is not read: no settings file of this program comes near
  // it, and reading one of hundreds of megabytes held the start for
  // seconds with six times its size in memory.
  static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(1) << 20;

  // Reads `fileName` when it exists. A missing file is an empty document in
  // `newFileCodec`; so is one that cannot be read, but then UpdateFile
  // refuses to replace it, so content this program could not see is never
  // lost. A file over kMaxFileSize is the same, and TooLarge() says so.
  // utf16WhenNeeded: what UpdateFile does when a new or changed line does
  // not survive the file's 8-bit encoding (IniHoldsNewLines): true, the
  // whole file is written as UTF-16LE, which the Windows profile functions
  // read; false, the write is refused as any failed write is.
  IniFile(std::u16string fileName, const TextCodec& newFileCodec, bool utf16WhenNeeded = false);

  const std::u16string& FileName() const { return fileName_; }
  const IniDocument& Document() const { return content_.document; }
  IniDocument& Document() { return content_.document; }
  IniEncoding Encoding() const { return content_.encoding; }
  bool TooLarge() const { return tooLarge_; }

  // Throws Error(u"Unable to write to " + FileName()) when the file cannot
  // be replaced; the file then holds what it held before and no temporary
  // file is left behind.
  void UpdateFile() const;

 private:
  std::u16string fileName_;
  const TextCodec& codec_;
  bool utf16WhenNeeded_;
  DecodedIni content_;
  bool unreadable_ = false;
  bool tooLarge_ = false;
};

}  // namespace vorneka
