// Writing a file (a picture, the settings, the autostart entry) so that a
// failure never leaves a truncated or corrupt file behind, and nothing
// another user planted in a shared folder can redirect, read or stall it:
// the content goes to a NewFile made beside the target (nameless, or under an
// unpredictable name created exclusively), which gets the target's name only
// once it is complete. On any failure the new file is removed and an earlier
// file of the target's name stays as it was.
//
// Two ways to put it in place:
//  - Write replaces the target in one step (the settings file, the
//    autostart entry), with the data and then the folder flushed to the disk
//    so a power cut leaves the old file or the new one; a replaced file keeps
//    its permissions; a target that is the user's own symbolic link to the
//    user's own file is written where the link points, so the link stays.
//  - WriteNew never replaces anything (a picture): when the name is taken by
//    anything at all, even a dangling link, the next numbered name is used.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/ByteSink.h"

namespace vorneka {

class SafeFileWriter {
 public:
  using Produce = std::function<void(IByteSink& file)>;
  // Stands between the producer and the new file: the seam where a test
  // puts a failing disk. It returns the sink the producer writes to.
  using SinkFilter = std::function<std::unique_ptr<IByteSink>(IByteSink& file)>;
  // The name of the copy-th file of a kind: 1 is the plain name, 2 and on
  // the names used when the ones before are taken.
  using NameFor = std::function<std::u16string(int copy)>;

  // What to do when no new file can be made beside the target (a read-only
  // folder) although the target itself may be writable.
  enum class WhenFolderIsReadOnly {
    Fail,
    // Rewrite the existing regular file (not a link) in place (truncate,
    // write); should that fail, its former content is written back. Settings
    // files use it: an administrator's writable file in a read-only program
    // folder.
    RewriteInPlace,
  };

  // The most copies WriteNew tries before it gives up on a name.
  static constexpr int kMostCopies = 9999;

  SafeFileWriter() = default;
  explicit SafeFileWriter(SinkFilter filter) : filter_(std::move(filter)) {}

  // Creates or replaces target (UTF-16; each platform gets its own encoding
  // of it) with what produce writes. Throws vorneka::Error naming target
  // when the file cannot be created, written or put in place, or when
  // produce throws vorneka::Error (its text is kept as the reason).
  void Write(const std::u16string& target, const Produce& produce,
             WhenFolderIsReadOnly readOnlyFolder = WhenFolderIsReadOnly::Fail) const;

  // Creates a new file with what produce writes under the first of
  // nameFor(1), nameFor(2), ... (up to kMostCopies) that nothing holds, and
  // returns that name. Errors as Write's, naming nameFor(1) (or the name the
  // failed step was for).
  std::u16string WriteNew(const NameFor& nameFor, const Produce& produce) const;

 private:
  void RewriteInPlace(const std::u16string& file, const std::u16string& target, const Produce& produce) const;

  SinkFilter filter_;
};

}  // namespace vorneka
