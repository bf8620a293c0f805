// See FirstStart.h.
#include "forms/App/FirstStart.h"

namespace vorneka {

// The comma and shortcut clause is appended only when a shortcut is given; otherwise no keys are
// named.
std::u16string FirstStartText(const std::u16string& shortcut) {
  std::u16string text = u"Ворнека работает: значок в области уведомлений";
  if (!shortcut.empty()) text += u", " + shortcut + u" — снимок";
  return text;
}

}  // namespace vorneka
