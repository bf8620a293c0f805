// The application title from the executable's name; see ApplicationTitle.h.
#include "forms/App/ApplicationTitle.h"

namespace vorneka {

// Most capitals sit at a fixed offset from their small letter or just before it in alternating
// pairs; U+0178 is handled on its own because its small form, U+00FF, lies outside those patterns.
char16_t ToLowerUnit(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 0x20);
  if ((c >= 0x00C0 && c <= 0x00DE) && c != 0x00D7) return char16_t(c + 0x20);  // Latin-1, not ×
  if (c >= 0x0100 && c <= 0x0137 && c % 2 == 0) return char16_t(c + 1);         // Latin Extended-A pairs
  if (c >= 0x0139 && c <= 0x0148 && c % 2 == 1) return char16_t(c + 1);
  if (c >= 0x014A && c <= 0x0177 && c % 2 == 0) return char16_t(c + 1);
  if (c == 0x0178) return 0x00FF;
  if (c >= 0x0179 && c <= 0x017E && c % 2 == 1) return char16_t(c + 1);
  if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return char16_t(c + 0x20);  // Greek
  if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);                  // Cyrillic Ѐ..Џ
  if (c >= 0x0410 && c <= 0x042F) return char16_t(c + 0x20);                  // А..Я
  if (c >= 0x0460 && c <= 0x0481 && c % 2 == 0) return char16_t(c + 1);
  if (c >= 0x048A && c <= 0x04BF && c % 2 == 0) return char16_t(c + 1);
  return c;
}

// The folder part and everything from the first '.' are cut, then every unit after the first is
// lowered; e.g. C:\Tools\VORNEKA.EXE gives Vorneka, and a path ending in a separator gives an
// empty title.
std::u16string ApplicationTitle(std::u16string_view exePath) {
  const std::size_t slash = exePath.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? exePath : exePath.substr(slash + 1);
  name = name.substr(0, name.find(u'.'));
  std::u16string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = ToLowerUnit(title[i]);
  return title;
}

}  // namespace vorneka
