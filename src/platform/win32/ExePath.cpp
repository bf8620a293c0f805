// See ExePath.h.
#include "platform/win32/ExePath.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace vorneka::win32 {

std::u16string ExePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    // A result equal to the buffer size means the path was cut short, so only n < size means the
    // whole path fit; the buffer goes 260, 520, 1040 units.
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
  }
}

std::u16string ExeFolder() {
  const std::u16string path = ExePath();
  const std::size_t slash = path.find_last_of(u'\\');
  // For example, C:\Tools\vorneka.exe gives C:\Tools\; a path without a backslash gives an empty
  // string.
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

}  // namespace vorneka::win32
