// The program holds text as UTF-16; Qt takes it as QString without conversion.
#pragma once

#include <QString>

#include <string_view>

namespace vorneka {

inline QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace vorneka
