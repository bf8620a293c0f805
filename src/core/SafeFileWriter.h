// Writing a file (a picture, the settings) so that a failure never leaves a
// truncated or corrupt file behind: the content goes to a temporary file in the same
// folder, which is renamed over the target only once it is complete. On any
// failure the temporary file is removed and an earlier file of the target's
// name stays as it was; a replaced file keeps its permissions. A target that
// is a symbolic link is written where the link points, so the link stays.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/ByteSink.h"

namespace vorneka {

class SafeFileWriter {
 public:
  using Produce = std::function<void(IByteSink& file)>;
  // Stands between the producer and the temporary file: the seam where a
  // test puts a failing disk. It returns the sink the producer writes to.
  using SinkFilter = std::function<std::unique_ptr<IByteSink>(IByteSink& file)>;

  // What to do when no temporary file can be made beside the target (a
  // read-only folder) although the target itself may be writable.
  enum class WhenFolderIsReadOnly {
    Fail,
    // Rewrite the existing file in place (truncate, write); should that
    // fail, its former content is written back. Settings files use it: an
    // administrator's writable file in a read-only program folder.
    RewriteInPlace,
  };

  SafeFileWriter() = default;
  explicit SafeFileWriter(SinkFilter filter) : filter_(std::move(filter)) {}

  // Creates or replaces target (UTF-16; each platform gets its own encoding
  // of it) with what produce writes. Throws vorneka::Error naming target
  // when the file cannot be created, written or put in place, or when
  // produce throws vorneka::Error (its text is kept as the reason).
  void Write(const std::u16string& target, const Produce& produce,
             WhenFolderIsReadOnly readOnlyFolder = WhenFolderIsReadOnly::Fail) const;

  // The temporary file's name for target: beside it, so the final rename
  // never crosses a file system.
  static std::u16string TemporaryName(const std::u16string& target);

 private:
  void RewriteInPlace(const std::u16string& file, const std::u16string& target, const Produce& produce) const;

  SinkFilter filter_;
};

}  // namespace vorneka
