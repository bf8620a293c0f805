// File names as the program's text and back. Windows names are UTF-16
// already. Linux names are bytes, nearly always UTF-8 but not always; a
// byte that is not UTF-8 is kept (FromUtf8KeepingBytes), so a folder named
// with one still names that folder after its way through the settings,
// the dialogs and the file writers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorneka {

std::filesystem::path PathFromText(std::u16string_view text);
std::u16string TextFromPath(const std::filesystem::path& path);

}  // namespace vorneka
