// The name a capture is saved under: the folder, one separator, "Скриншот (",
// the local time as "dd.mm.yyyy hh-nn-ss" whatever the locale, ")" and the
// extension that the save format selects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocalTime.h"

namespace vorneka {

// Save format 1 is JPEG; every other value, whatever the file holds, is BMP.
inline bool IsJpegFormat(std::int32_t saveFormat) { return saveFormat == 1; }

// folder + separator (only when folder does not already end with it) +
// "Скриншот (dd.mm.yyyy hh-nn-ss)" + ".jpg" or ".bmp". An empty folder gets
// the separator too: choosing a real folder for it is the caller's job.
std::u16string CaptureFileName(std::u16string_view folder, char16_t separator, const LocalTime& time,
                               std::int32_t saveFormat);

}  // namespace vorneka
