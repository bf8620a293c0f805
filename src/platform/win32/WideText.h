// The program keeps its texts as UTF-16 std::u16string; the wide-character
// Win32 calls take wchar_t, which is the same 16-bit unit on Windows. These
// two helpers are the only place that crosses between them.
#pragma once

#include <string>

namespace vorneka::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide Win32 calls need 16-bit wchar_t");

inline const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

inline std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

inline std::u16string FromWide(const std::wstring& text) { return FromWide(text.data(), text.size()); }

}  // namespace vorneka::win32
