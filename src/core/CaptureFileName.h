// The name a capture is saved under: the folder, one separator, "Скриншот (",
// the local time as "dd.mm.yyyy hh-nn-ss" whatever the locale, ")" and the
// extension that the save format selects. A second capture within the same
// second gets " (2)" before the extension, the third " (3)", and so on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocalTime.h"

namespace vorneka {

// Save format 1 is JPEG; every other value, whatever the file holds, is BMP.
inline bool IsJpegFormat(std::int32_t saveFormat) { return saveFormat == 1; }

// folder + separator (only when folder does not already end with it) +
// "Скриншот (dd.mm.yyyy hh-nn-ss)" + " (copy)" when copy is 2 or more +
// ".jpg" or ".bmp". An empty folder gets the separator too: choosing a real
// folder for it is the caller's job.
std::u16string CaptureFileName(std::u16string_view folder, char16_t separator, const LocalTime& time,
                               std::int32_t saveFormat, int copy = 1);

}  // namespace vorneka
