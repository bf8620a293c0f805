// The command that starts the program at logon, in each system's own
// format. Both quote the executable's path, so a path with spaces or
// special characters runs that file and cannot be read as another program
// followed by arguments.
#pragma once

#include <string>
#include <string_view>

namespace vorneka {

// The Windows Run value: the path in quotation marks. Windows paths cannot
// hold a quotation mark, so no escaping is needed inside.
std::u16string QuotedCommandLine(std::u16string_view executablePath);

// The Exec value of a Desktop Entry file for the path: one quoted argument
// with `"`, `` ` ``, `$` and `\` escaped, `%` doubled (field codes), and
// the string-level escapes applied on top (`\\`, `\n`, `\t`, `\r`), in
// that order, as the Desktop Entry format reads them back.
std::u16string DesktopEntryExec(std::u16string_view executablePath);

// The whole autostart entry (UTF-8 text, LF line ends) that starts the
// executable at logon.
std::string AutostartDesktopEntry(std::u16string_view executablePath);

}  // namespace vorneka
