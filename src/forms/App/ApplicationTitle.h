// The application title, which the program never sets: the executable's
// file name up to its first full stop, every character after the first in
// lower case. Error boxes and the tray icon's tooltip show it.
#pragma once

#include <string>
#include <string_view>

namespace vorneka {

// exePath: the executable's full path or bare name; '\\' and '/' both
// separate folders.
std::u16string ApplicationTitle(std::u16string_view exePath);

// Lower case of one UTF-16 unit: Latin (Basic, Latin-1, Extended-A), Greek
// and Cyrillic capitals; every other unit is returned unchanged.
char16_t ToLowerUnit(char16_t c);

}  // namespace vorneka
