// See StartCommand.h.
#include "core/StartCommand.h"

#include "core/TextCodec.h"

namespace vorneka {

// Double quotes keep a path with spaces as one argument; nothing inside the path is escaped.
std::u16string QuotedCommandLine(std::u16string_view executablePath) {
  std::u16string command = u"\"";
  command += executablePath;
  command += u'"';
  return command;
}

// For example, /a b/$x first becomes "/a b/\$x". The string escape then doubles the backslash,
// giving "/a b/\\$x". A % is doubled so it is not read as a field code.
std::u16string DesktopEntryExec(std::u16string_view executablePath) {
  // The quoting rule first (inside double quotes) ...
  std::u16string quoted = u"\"";
  for (const char16_t c : executablePath) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  quoted += u'"';
  // ... then the string type's escapes, which a reader undoes before it.
  std::u16string value;
  for (const char16_t c : quoted) {
    switch (c) {
      case u'\\':
        value += u"\\\\";
        break;
      case u'\n':
        value += u"\\n";
        break;
      case u'\t':
        value += u"\\t";
        break;
      case u'\r':
        value += u"\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

// Exec is encoded to UTF-8 like the rest of the entry's text.
std::string AutostartDesktopEntry(std::u16string_view executablePath) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Ворнека\n"
         "Name[ru]=Ворнека\n"
         "Comment=Screenshots of a region of the screen\n"
         "Comment[ru]=Снимки области экрана\n"
         "Exec=" +
         ToUtf8(DesktopEntryExec(executablePath)) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace vorneka
