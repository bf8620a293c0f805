// A full disk for the safe file writer: a sink filter that lets the first
// `room` bytes reach the real temporary file and then fails, leaving a
// partial file behind exactly as a disk that runs full does.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Error.h"
#include "core/SafeFileWriter.h"

namespace vorneka {

class FailingDisk final : public IByteSink {
 public:
  FailingDisk(IByteSink& file, std::size_t room) : file_(file), room_(room) {}

  void Write(const std::uint8_t* data, std::size_t size) override {
    const std::size_t part = size < room_ ? size : room_;
    if (part > 0) file_.Write(data, part);
    room_ -= part;
    if (part < size) throw Error(u"No space left on device");
  }

  static SafeFileWriter::SinkFilter WithRoom(std::size_t room) {
    return [room](IByteSink& file) { return std::make_unique<FailingDisk>(file, room); };
  }

 private:
  IByteSink& file_;
  std::size_t room_;
};

}  // namespace vorneka
