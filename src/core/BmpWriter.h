// The BMP form of a capture: the standard Windows bitmap file of a 24-bit
// picture ("BM", a 14-byte file header, a 40-byte information header, no
// colour table, rows from the bottom up, each padded to 4 bytes).
#pragma once

#include "core/ByteSink.h"
#include "core/Composition.h"

namespace vorneka {

// Writes the whole file to sink. Throws vorneka::Error for an empty picture
// or one too large for the format's 32-bit sizes, and passes on the sink's
// errors.
void WriteBmp(const Composition& picture, IByteSink& sink);

}  // namespace vorneka
