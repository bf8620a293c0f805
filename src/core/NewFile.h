// The file system calls the safe writer needs, declared here and made once
// per platform (src/platform/files/: Linux, Win32), so the writer's rules
// stay portable. A NewFile is a file made for writing that no other program
// can have opened or planted: either without any name until it is put in
// place (Linux O_TMPFILE), or under a fresh unpredictable name created
// exclusively, never through a link and never blocking on what sits in the
// folder. Until it is put in place it is removed when dropped; where the
// system allows, a killed program leaves nothing of it either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ByteSink.h"

namespace vorneka {

class NewFile : public IByteSink {
 public:
  // Makes the file in target's folder. Throws vorneka::Error (the system's
  // reason, without a name) when the folder refuses it.
  static std::unique_ptr<NewFile> Create(const std::u16string& target);

  ~NewFile() override = default;

  // Write throws vorneka::Error (the reason) as IByteSink says.
  // The file's data on the disk before it gets its name. Throws Error.
  virtual void Flush() = 0;
  // Takes the permission bits of the regular file at name, when one is
  // there (best effort: a replaced file keeps its rights).
  virtual void TakePermissionsOf(const std::u16string& name) = 0;

  enum class Placed { Done, NameTaken };
  enum class Existing { Replace, Keep };
  // Gives the file the name (in the same folder as the target it was made
  // for). Existing::Replace swaps it for whatever is at name in one step
  // (a symbolic link there is replaced, not followed); Existing::Keep never
  // touches what is there and says NameTaken instead, whatever it is (a
  // file, a link, a FIFO). flushFolder: the folder's entry reaches the disk
  // too. Throws vorneka::Error (the reason) on any other failure, and the
  // file stays unplaced. After Done nothing else may be called.
  virtual Placed Place(const std::u16string& name, Existing existing, bool flushFolder) = 0;
};

// The name a NewFile has while it is written, where it needs one: hidden,
// beside fileName (a name without folder), with 16 random hex digits.
inline std::u16string TemporaryFileName(const std::u16string& fileName, std::uint64_t random) {
  std::u16string name = u"." + fileName + u".";
  for (int shift = 60; shift >= 0; shift -= 4) name += u"0123456789abcdef"[(random >> shift) & 15];
  return name + u".tmp";
}

// path itself, or the file it leads to when path is a symbolic link that the
// user owns and whose end (when it exists) the user owns too: a settings
// file kept among the user's own dotfiles. A link of anybody else is not
// followed. Never throws.
std::u16string ThroughOwnLink(const std::u16string& path);

}  // namespace vorneka
