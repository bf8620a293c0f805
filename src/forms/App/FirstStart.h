// The notification of a copy's first start: a new tray icon sits hidden
// under the notification area's overflow on Windows 10 and 11, so the
// user is told that the program runs, where its icon is and which keys take
// a picture.
#pragma once

#include <string>

namespace vorneka {

// shortcut: the tray menu's shortcut text of the capture hot key ("Ctrl+P"),
// empty when the menu shows none; the text then names no keys.
std::u16string FirstStartText(const std::u16string& shortcut);

}  // namespace vorneka
