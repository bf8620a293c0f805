// See PathText.h. Which conversion applies follows from the system's own
// name type: bytes (Linux) or UTF-16 units (Windows).
#include "core/PathText.h"

#include <type_traits>

#include "core/TextCodec.h"

namespace vorneka {

namespace {

// Templates, so that only the conversion for this system's names is made.
template <typename Unit>
std::basic_string<Unit> NativeOf(std::u16string_view text) {
  if constexpr (std::is_same_v<Unit, char>) {
    return ToUtf8KeepingBytes(text);
  } else {
    return std::basic_string<Unit>(text.begin(), text.end());
  }
}

template <typename Unit>
std::u16string TextOf(const std::basic_string<Unit>& native) {
  if constexpr (std::is_same_v<Unit, char>) {
    return FromUtf8KeepingBytes(native);
  } else {
    return std::u16string(native.begin(), native.end());
  }
}

}  // namespace

std::filesystem::path PathFromText(std::u16string_view text) {
  return std::filesystem::path(NativeOf<std::filesystem::path::value_type>(text));
}

std::u16string TextFromPath(const std::filesystem::path& path) { return TextOf(path.native()); }

}  // namespace vorneka
