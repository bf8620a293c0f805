// A byte sink that keeps what the writers give it, so a test can decode a
// picture file without touching the disk. It can also refuse: after
// failAfter bytes it stores what fits and throws, as a full disk does.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/ByteSink.h"
#include "core/Error.h"

namespace vorneka {

class MemorySink final : public IByteSink {
 public:
  explicit MemorySink(std::size_t failAfter = std::numeric_limits<std::size_t>::max()) : failAfter_(failAfter) {}

  void Write(const std::uint8_t* data, std::size_t size) override {
    ++writes;
    const std::size_t room = failAfter_ - bytes.size();
    bytes.insert(bytes.end(), data, data + (size < room ? size : room));
    if (size > room) throw Error(u"No space left on device");
  }

  std::vector<std::uint8_t> bytes;
  int writes = 0;

 private:
  std::size_t failAfter_;
};

}  // namespace vorneka
