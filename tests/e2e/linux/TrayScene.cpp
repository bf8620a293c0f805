// See TrayScene.h.
#include "e2e/linux/TrayScene.h"

#include "e2e/linux/Wait.h"

namespace vorneka::e2e {

// trayer is started as a child process whose DISPLAY names the virtual display, so its tray lives
// on the test's X server.
TrayScene::TrayScene(const VirtualDisplay& display, Desktop& desktop)
    : desktop_(desktop),
      tray_(std::vector<std::string>{"trayer", "--edge", "top", "--align", "left", "--widthtype", "request",
                                     "--SetDockType", "false", "--SetPartialStrut", "false"},
            std::vector<std::string>{"DISPLAY=" + display.Name()}) {}

bool TrayScene::WaitForIcon() {
  std::optional<Window> icon;
  if (!WaitUntil([&] {
        // The icon is a window of ours whose parent is no longer the root, that is, one the tray
        // has embedded; a window of ours still under the root does not count.
        icon = desktop_.FindWindow([&](Window w) { return Ours(w) && desktop_.Parent(w) != desktop_.Root(); });
        return icon.has_value();
      }))
    return false;
  const Rect place = desktop_.Geometry(*icon);
  // Later clicks aim at this centre, so WaitForIcon must succeed first; for example, geometry (10,
  // 0, 24, 24) gives (22, 12).
  centre_ = {place.left + place.width / 2, place.top + place.height / 2};
  return true;
}

std::optional<Window> TrayScene::OpenMenu() {
  std::optional<Window> menu;
  auto isMenu = [&](Window w) {
    // The menu is a top-level, override-redirect window of ours taller than 40 pixels.
    return Ours(w) && desktop_.Parent(w) == desktop_.Root() && desktop_.OverrideRedirect(w) &&
           desktop_.Geometry(w).height > 40;
  };
  // At most four right clicks, each waiting up to three seconds, so about twelve seconds before
  // nullopt.
  for (int attempt = 0; attempt < 4 && !menu; ++attempt) {
    desktop_.MoveTo(centre_.x, centre_.y);
    desktop_.Click(3);
    WaitUntil([&] {
      menu = desktop_.FindWindow(isMenu);
      return menu.has_value();
    }, std::chrono::milliseconds(3000));
  }
  return menu;
}

void TrayScene::ClickIcon() {
  desktop_.MoveTo(centre_.x, centre_.y);
  desktop_.Click(1);
}

bool TrayScene::Choose(Item item) {
  const std::optional<Window> menu = OpenMenu();
  if (!menu) return false;
  // Four items of one height.
  const Rect items = desktop_.Geometry(*menu);
  // Item i's centre lies at (2i + 1)/8 of the height; with a height of 80, kSettings gives 80 * 3
  // / 8 = 30.
  desktop_.MoveTo(items.left + items.width / 2, items.top + items.height * (2 * int(item) + 1) / 8);
  desktop_.Click(1);
  return true;
}

}  // namespace vorneka::e2e
