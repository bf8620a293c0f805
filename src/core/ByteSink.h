// Where the picture writers put their bytes. The writers know only this, so
// a file, a memory buffer in a test or a failing disk can stand behind it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorneka {

class IByteSink {
 public:
  virtual ~IByteSink() = default;
  // Appends size bytes. Throws vorneka::Error (its text the reason, without
  // the file's name) when they cannot be stored.
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

}  // namespace vorneka
