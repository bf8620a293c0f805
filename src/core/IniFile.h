// An INI profile on disk: read once when created, written back whole by
// UpdateFile. Reading never creates or changes the file. Writing replaces
// the file in one step (a temporary file beside it, renamed over it), so a
// failure leaves the old file whole instead of a truncated one.
#pragma once

#include <string>

#include "core/IniDocument.h"
#include "core/IniEncoding.h"
#include "core/TextCodec.h"

namespace vorneka {

class IniFile {
 public:
  // Reads `fileName` when it exists. A missing file is an empty document in
  // `newFileCodec`; so is one that cannot be read, but then UpdateFile
  // refuses to replace it, so content this program could not see is never
  // lost.
  IniFile(std::u16string fileName, const TextCodec& newFileCodec);

  const std::u16string& FileName() const { return fileName_; }
  const IniDocument& Document() const { return content_.document; }
  IniDocument& Document() { return content_.document; }
  IniEncoding Encoding() const { return content_.encoding; }

  // Throws Error(u"Unable to write to " + FileName()) when the file cannot
  // be replaced; the file then holds what it held before and no temporary
  // file is left behind.
  void UpdateFile() const;

 private:
  std::u16string fileName_;
  const TextCodec& codec_;
  DecodedIni content_;
  bool unreadable_ = false;
};

}  // namespace vorneka
