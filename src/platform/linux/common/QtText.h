// The program holds text as UTF-16; Qt takes and gives it as QString without
// conversion.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vorneka {

inline QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

inline std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

}  // namespace vorneka
