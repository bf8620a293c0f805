// See TrayMenu.h.
#include "platform/win32/TrayMenu.h"

#include "core/Error.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

TrayMenu::TrayMenu() : menu_(CreatePopupMenu()) {
  if (!menu_) throw Error(u"Out of system resources");
  for (const TrayMenuItem& item : kTrayMenu)
    AppendMenuW(menu_, MF_STRING, UINT(item.command), Wide(TrayMenuCaption(item.command, u"")));
}

TrayMenu::~TrayMenu() { DestroyMenu(menu_); }

void TrayMenu::SetShortcutText(const std::u16string& text) {
  const UINT id = UINT(TrayCommand::kMakeScreenshot);
  ModifyMenuW(menu_, id, MF_BYCOMMAND | MF_STRING, id, Wide(TrayMenuCaption(TrayCommand::kMakeScreenshot, text)));
}

std::optional<TrayCommand> TrayMenu::Track(HWND owner, POINT position) {
  const UINT chosen = UINT(TrackPopupMenuEx(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                            position.x, position.y, owner, nullptr));
  // Lets the menu's owner leave the foreground cleanly, so the next opening
  // of the menu works at the first click.
  PostMessageW(owner, WM_NULL, 0, 0);
  for (const TrayMenuItem& item : kTrayMenu) {
    if (chosen == UINT(item.command)) return item.command;
  }
  return std::nullopt;
}

}  // namespace vorneka::win32
