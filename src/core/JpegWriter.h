// The JPEG form of a capture, encoded by libjpeg (version 62 interface) with
// exactly these settings: 3-component JCS_RGB input from the top row down,
// jpeg_set_defaults, jpeg_set_quality(100, force baseline), the
// floating-point DCT, nothing else changed. The result is a baseline JFIF
// 1.01 file, YCbCr 4:2:0, every quantisation table entry 1.
#pragma once

#include "core/ByteSink.h"
#include "core/Composition.h"

namespace vorneka {

// Writes the whole file to sink. Throws vorneka::Error when the encoder
// fails (an empty picture, no memory), and passes on the sink's errors.
void WriteJpeg(const Composition& picture, IByteSink& sink);

}  // namespace vorneka
