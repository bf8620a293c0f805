// How an X image stores a pixel: 1 to 4 bytes in the server's byte order,
// with red, green and blue where the visual's masks put them. Most screens
// are 8-bit RGB in 32 bits (the plain layout, copied as it is); a 16-bit
// screen (remote desktops, VNC) packs 5-6-5 bits, a 30-bit one (colour
// grading monitors) 10 bits a channel. Conversions go through per-channel
// tables, so any such layout costs a lookup a channel. No Xlib here, so the
// conversions can be tested without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Image.h"

namespace vorneka::x11 {

class PixelLayout {
 public:
  // Empty when the layout cannot be taken: not 8 to 32 bits a pixel in
  // whole bytes, or a mask that is empty, wider than 16 bits or not one run
  // of bits.
  static std::optional<PixelLayout> Of(int bitsPerPixel, unsigned long redMask, unsigned long greenMask,
                                       unsigned long blueMask, bool mostSignificantByteFirst);

  // 32 bits, 0x??RRGGBB in this machine's byte order.
  bool Plain() const { return plain_; }
  int BytesPerPixel() const { return bytes_; }

  // count pixels from src into 0xFFRRGGBB values.
  void Read(const unsigned char* src, Pixel* dst, int count) const;
  // count 0x??RRGGBB values into pixels at dst (the bits outside the masks
  // are zero; alpha is dropped).
  void Write(const Pixel* src, unsigned char* dst, int count) const;

 private:
  struct Channel {
    int shift = 0;
    unsigned long max = 0;              // the mask shifted down
    std::vector<std::uint8_t> to8;      // stored value -> 8 bits
    std::vector<std::uint32_t> from8;   // 8 bits -> stored value, in place
  };
  static std::optional<Channel> ChannelOf(unsigned long mask);
  std::uint32_t Load(const unsigned char* p) const;
  void Store(std::uint32_t value, unsigned char* p) const;

  int bytes_ = 4;
  bool msbFirst_ = false;
  bool plain_ = false;
  Channel red_, green_, blue_;
};

}  // namespace vorneka::x11
