// The program's life as a tray resident, end to end on a virtual display:
// one copy per session, the tray icon (on a tray host started after the
// program, as a panel may be), its click and its menu's "Выход".
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A second copy shows the warning captioned "Ворнека", ends with 0 once it
// is dismissed and leaves nothing behind; the first copy runs on.
TEST(SingleInstance, SecondCopyWarnsAndEndsWithZero) {
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);
  const auto first = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(first->Running()) << program.Log();

  const auto second = program.Start();
  std::optional<Window> box;
  ASSERT_TRUE(WaitUntil([&] {
    box = desktop.FindWindow([&](Window w) { return desktop.Pid(w) == second->Pid() && desktop.Name(w) == "Ворнека"; });
    return box.has_value();
  })) << program.Log();
  desktop.Focus(*box);
  desktop.Tap({XK_Return});
  EXPECT_EQ(second->WaitForExit(kTimeout), 0) << program.Log();

  EXPECT_TRUE(first->Running());
  EXPECT_TRUE(desktop.KeyGrabbedElsewhere(XK_p, ControlMask)) << "the first copy keeps its hot key";
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(program.Folder())) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"vorneka"}) << "no settings file, no screenshot";
}

// The icon appears once a tray host starts; a left click arms the overlay;
// the menu's last item, "Выход", ends the program with 0 after writing the
// settings file: the nine keys in their order, the defaults as nothing was
// changed, the save folder being the program's own.
TEST(Tray, LateTrayGetsTheIconWhoseClickArmsAndWhoseMenuExits) {
  VirtualDisplay display;
  Desktop desktop(display);
  ProgramUnderTest program(display);
  const auto vorneka = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(vorneka->Running()) << program.Log();

  const ChildProcess tray({"trayer", "--edge", "top", "--align", "left", "--widthtype", "request", "--SetDockType",
                           "false", "--SetPartialStrut", "false"},
                          {"DISPLAY=" + display.Name()});
  // The program's windows carry its name as their class (the tray icon's
  // carries no process id); on this display no other program has it. The
  // icon is the one embedded in the tray host, the menu one on the root.
  auto ours = [&](Window w) { return desktop.ClassName(w) == "vorneka"; };
  std::optional<Window> icon;
  ASSERT_TRUE(WaitUntil([&] {
    icon = desktop.FindWindow([&](Window w) { return ours(w) && desktop.Parent(w) != desktop.Root(); });
    return icon.has_value();
  })) << program.Log();
  const Rect place = desktop.Geometry(*icon);
  EXPECT_LE(place.width, 64);
  const Point centre{place.left + place.width / 2, place.top + place.height / 2};

  auto overlay = [&] {
    return desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka"; }).has_value();
  };
  // The icon may take a moment after embedding before it takes clicks.
  bool armed = false;
  for (int attempt = 0; attempt < 4 && !armed; ++attempt) {
    desktop.MoveTo(centre.x, centre.y);
    desktop.Click(1);
    armed = WaitUntil(overlay, std::chrono::milliseconds(3000));
  }
  ASSERT_TRUE(armed) << program.Log();
  desktop.Tap({XK_Escape});
  ASSERT_TRUE(WaitUntil([&] { return !overlay(); })) << program.Log();

  desktop.MoveTo(centre.x, centre.y);
  desktop.Click(3);
  std::optional<Window> menu;
  ASSERT_TRUE(WaitUntil([&] {
    menu = desktop.FindWindow([&](Window w) { return ours(w) && desktop.Parent(w) == desktop.Root(); });
    return menu.has_value();
  })) << program.Log();
  // Four items of one height: the last, "Выход", holds the bottom eighth.
  const Rect items = desktop.Geometry(*menu);
  desktop.MoveTo(items.left + items.width / 2, items.top + items.height * 7 / 8);
  desktop.Click(1);
  EXPECT_EQ(vorneka->WaitForExit(kTimeout), 0) << program.Log();

  EXPECT_EQ(Text(ReadBytes(program.SettingsFile())),
            "[Main]\r\nAutoRun=0\r\nHotKey1=2\r\nHotKey2=80\r\nShowLine=1\r\n"
            "[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nFormHint=1\r\nSavePath=" +
                program.Folder().string() + "/\r\nSaveFormat=1\r\n");
}

struct KeyboardCase {
  const char* name;
  const char* layout;
  std::vector<unsigned long> locks;  // toggled on before the program starts
};

void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.name; }

class HotKeyKeyboard : public ::testing::TestWithParam<KeyboardCase> {};

// Ctrl with the key where P is on a QWERTY keyboard (keycode 33) arms the
// overlay, and Esc closes it, whatever the layout (a Russian one has no
// Latin P at all) and with Caps Lock and Num Lock on.
TEST_P(HotKeyKeyboard, CtrlPArmsAndEscClosesTheOverlay) {
  const KeyboardCase& c = GetParam();
  VirtualDisplay display;
  Desktop desktop(display);
  ASSERT_EQ(std::system(("setxkbmap -display " + display.Name() + " -layout " + c.layout).c_str()), 0);
  for (const auto lock : c.locks) desktop.Tap({lock});
  ProgramUnderTest program(display);
  const auto vorneka = program.StartAndWaitReady(desktop);
  ASSERT_TRUE(vorneka->Running()) << program.Log();

  auto overlay = [&] {
    return desktop.FindWindow([&](Window w) { return desktop.ClassName(w) == "Vorneka"; }).has_value();
  };
  constexpr unsigned kQwertyP = 33;
  bool armed = false;
  for (int attempt = 0; attempt < 4 && !armed; ++attempt) {  // the hot key may not be held yet
    desktop.Key(XK_Control_L, true);
    desktop.KeyByCode(kQwertyP, true);
    desktop.KeyByCode(kQwertyP, false);
    desktop.Key(XK_Control_L, false);
    armed = WaitUntil(overlay, std::chrono::milliseconds(3000));
  }
  ASSERT_TRUE(armed) << program.Log();
  desktop.Tap({XK_Escape});
  EXPECT_TRUE(WaitUntil([&] { return !overlay(); })) << program.Log();
}

INSTANTIATE_TEST_SUITE_P(Layouts, HotKeyKeyboard,
                         ::testing::Values(KeyboardCase{"UsWithCapsAndNumLock", "us", {XK_Caps_Lock, XK_Num_Lock}},
                                           KeyboardCase{"RussianOnly", "ru", {}}),
                         [](const ::testing::TestParamInfo<KeyboardCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::e2e
