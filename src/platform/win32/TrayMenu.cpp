// See TrayMenu.h.
#include "platform/win32/TrayMenu.h"

#include "core/Error.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {
constexpr char16_t kMakeScreenshotCaption[] = u"Сделать скриншот";
}

TrayMenu::TrayMenu() : menu_(CreatePopupMenu()) {
  if (!menu_) throw Error(u"Out of system resources");
  AppendMenuW(menu_, MF_STRING, kMakeScreenshot, Wide(kMakeScreenshotCaption));
  AppendMenuW(menu_, MF_STRING, kProgramSettings, Wide(u"Настройки"));
  AppendMenuW(menu_, MF_STRING, kAbout, Wide(u"О программе"));
  AppendMenuW(menu_, MF_STRING, kExit, Wide(u"Выход"));
}

TrayMenu::~TrayMenu() { DestroyMenu(menu_); }

void TrayMenu::SetShortcutText(const std::u16string& text) {
  // A tab puts the rest of the item's text in the shortcut column.
  std::u16string caption = kMakeScreenshotCaption;
  if (!text.empty()) caption += u'\t' + text;
  ModifyMenuW(menu_, kMakeScreenshot, MF_BYCOMMAND | MF_STRING, kMakeScreenshot, Wide(caption));
}

TrayMenu::Command TrayMenu::Track(HWND owner, POINT position) {
  const UINT chosen = UINT(TrackPopupMenuEx(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                            position.x, position.y, owner, nullptr));
  // Lets the menu's owner leave the foreground cleanly, so the next opening
  // of the menu works at the first click.
  PostMessageW(owner, WM_NULL, 0, 0);
  return chosen >= kMakeScreenshot && chosen <= kExit ? Command(chosen) : kNone;
}

}  // namespace vorneka::win32
