// The picture of a capture: the screen's pixels under the drawing surface
// with the overlay's own pixels laid over them. Every overlay pixel that is
// not exactly the key colour (lime) replaces the screen's pixel; lime pixels
// of the screen itself stay lime. The writers read the picture row by row
// straight from here, so a capture never needs a separate whole-frame pass
// to compose or to convert to 24 bits.
#pragma once

#include <cstdint>

#include "core/Image.h"

namespace vorneka {

// The screen's rows while a read of them is still under way: they arrive
// from the top, so a writer can encode the first rows while the window
// system is still copying the rest.
class IRowArrival {
 public:
  virtual ~IRowArrival() = default;
  // Returns once rows [0, rows) are in place. Throws vorneka::Error when
  // the read failed before them.
  virtual void AwaitRows(int rows) = 0;
};

struct Composition {
  ImageView screen;   // the picture's size; alpha is ignored
  ImageView overlay;  // may be empty or smaller: only the common part is laid over
  // Null when every screen row is in place; else rows may be read only
  // once AwaitRows has let them through.
  IRowArrival* arrival = nullptr;

  int Width() const { return screen.width; }
  int Height() const { return screen.height; }
  void AwaitRows(int rows) const {
    if (arrival != nullptr) arrival->AwaitRows(rows);
  }
};

// Byte order of a 24-bit row: as JPEG input (red first) or as in a Windows
// bitmap (blue first).
enum class RowOrder { kRgb, kBgr };

// How a row is composed and packed: plain C++ everywhere, or 16 bytes at a
// time with SSSE3's byte shuffle, which keeps the pass at memory speed.
enum class RowPacking { kPortable, kSsse3 };

// The fastest packing this processor runs (checked once).
RowPacking FastestRowPacking();

// Writes the composed row y (0 = top) as 3 bytes a pixel, Width() * 3 bytes,
// with the fastest packing, or with the one given (tests compare them).
void ComposeRow24(const Composition& picture, int y, RowOrder order, std::uint8_t* out);
void ComposeRow24(const Composition& picture, int y, RowOrder order, RowPacking packing, std::uint8_t* out);

// Lays the overlay over the screen in place (after waiting for every row), for outputs that need the whole
// picture (the clipboard). Replaced pixels become opaque; afterwards the
// screen alone is the picture.
void ComposeInPlace(const Composition& picture);

}  // namespace vorneka
