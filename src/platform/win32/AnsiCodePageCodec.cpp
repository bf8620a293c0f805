// See AnsiCodePageCodec.h.
#include "platform/win32/AnsiCodePageCodec.h"

#include <windows.h>

#include <climits>

namespace vorneka::win32 {

std::u16string AnsiCodePageCodec::Decode(std::string_view bytes) const {
  // The API counts in int, so input beyond INT_MAX bytes yields an empty string, as empty input
  // does.
  if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return {};
  // The first call, with no buffer, only measures: n is the number of UTF-16 units the bytes
  // decode to.
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  // When decoding fails, each byte becomes one U+FFFD, so the result is as long as the input.
  if (n <= 0) return std::u16string(bytes.size(), u'\uFFFD');
  std::u16string out(std::size_t(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string AnsiCodePageCodec::Encode(std::u16string_view text) const {
  if (text.empty() || text.size() > std::size_t(INT_MAX)) return {};
  // wchar_t is 16-bit on Windows, so the UTF-16 units pass to the API as they are.
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  // The code page's default character ("?") stands for what it cannot hold.
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
  // When encoding fails, each UTF-16 unit becomes one '?'.
  if (n <= 0) return std::string(text.size(), '?');
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace vorneka::win32
