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
  ASSERT_TRUE(DismissSecondCopyWarning(desktop, *second)) << program.Log();
  EXPECT_EQ(second->WaitForExit(kTimeout), 0) << program.Log();

  EXPECT_TRUE(first->Running());
  EXPECT_TRUE(desktop.KeyGrabbedElsewhere(XK_p, ControlMask)) << "the first copy keeps its hot key";
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(program.Folder())) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"vorneka"}) << "no settings file, no screenshot";
}

// The program with a tray host started after it (as a panel may start
// after the session's programs), and the user's hand on the icon.
class Tray : public ::testing::Test {
 protected:
  // Starts the program, then the tray host, and waits for the icon.
  void SetUp() override {
    vorneka_ = program_.StartAndWaitReady(desktop_);
    ASSERT_TRUE(vorneka_->Running()) << program_.Log();
    tray_.emplace(std::vector<std::string>{"trayer", "--edge", "top", "--align", "left", "--widthtype", "request",
                                           "--SetDockType", "false", "--SetPartialStrut", "false"},
                  std::vector<std::string>{"DISPLAY=" + display_.Name()});
    std::optional<Window> icon;
    ASSERT_TRUE(WaitUntil([&] {
      icon = desktop_.FindWindow([&](Window w) { return Ours(w) && desktop_.Parent(w) != desktop_.Root(); });
      return icon.has_value();
    })) << program_.Log();
    const Rect place = desktop_.Geometry(*icon);
    ASSERT_LE(place.width, 64);
    centre_ = {place.left + place.width / 2, place.top + place.height / 2};
  }

  // The program's windows carry its name as their class (the tray icon's
  // carries no process id); on this display no other program has it. The
  // icon is the one embedded in the tray host, the menu one on the root.
  bool Ours(Window w) { return desktop_.ClassName(w) == "vorneka"; }
  bool OverlayShown() {
    return desktop_.FindWindow([&](Window w) { return desktop_.ClassName(w) == "Vorneka"; }).has_value();
  }

  // A left click on the icon, again while nothing shows: the icon may take
  // a moment after embedding before it takes clicks.
  bool ClickArms() {
    for (int attempt = 0; attempt < 4; ++attempt) {
      desktop_.MoveTo(centre_.x, centre_.y);
      desktop_.Click(1);
      if (WaitUntil([&] { return OverlayShown(); }, std::chrono::milliseconds(3000))) return true;
    }
    return false;
  }

  // The right button opens the menu (clicked again while it does not, as
  // above); a click on its last item, "Выход".
  void ChooseExit() {
    std::optional<Window> menu;
    for (int attempt = 0; attempt < 4 && !menu; ++attempt) {
      desktop_.MoveTo(centre_.x, centre_.y);
      desktop_.Click(3);
      WaitUntil([&] {
        menu = desktop_.FindWindow([&](Window w) { return Ours(w) && desktop_.Parent(w) == desktop_.Root(); });
        return menu.has_value();
      }, std::chrono::milliseconds(3000));
    }
    ASSERT_TRUE(menu.has_value()) << program_.Log();
    // Four items of one height: the last holds the bottom eighth.
    const Rect items = desktop_.Geometry(*menu);
    desktop_.MoveTo(items.left + items.width / 2, items.top + items.height * 7 / 8);
    desktop_.Click(1);
  }

  VirtualDisplay display_;
  Desktop desktop_{display_};
  ProgramUnderTest program_{display_};
  std::unique_ptr<ChildProcess> vorneka_;
  std::optional<ChildProcess> tray_;
  Point centre_;
};

// The icon appears once the tray host starts; a left click arms the
// overlay; "Выход" ends the program with 0 after writing the settings file:
// the ten keys in their order, the defaults as nothing was changed, the
// save folder being the program's own.
TEST_F(Tray, LateTrayGetsTheIconWhoseClickArmsAndWhoseMenuExits) {
  ASSERT_TRUE(ClickArms()) << program_.Log();
  desktop_.Tap({XK_Escape});
  ASSERT_TRUE(WaitUntil([&] { return !OverlayShown(); })) << program_.Log();

  ASSERT_NO_FATAL_FAILURE(ChooseExit());
  EXPECT_EQ(vorneka_->WaitForExit(kTimeout), 0) << program_.Log();
  EXPECT_EQ(Text(ReadBytes(program_.SettingsFile())),
            "[Main]\r\nAutoRun=0\r\nHotKey1=2\r\nHotKey2=80\r\nShowLine=1\r\n"
            "[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nFormHint=1\r\nSavePath=" +
                program_.Folder().string() + "/\r\nSaveFormat=1\r\nAllMonitors=0\r\n");
}

// When the settings file cannot be written, "Выход" shows the error box
// (captioned with the application title) and the program runs on with its
// hot key. Here a folder stands where the file should be.
TEST_F(Tray, ExitThatCannotWriteTheSettingsShowsTheErrorAndRunsOn) {
  std::filesystem::create_directory(program_.SettingsFile());
  ASSERT_NO_FATAL_FAILURE(ChooseExit());
  std::optional<Window> box;
  ASSERT_TRUE(WaitUntil([&] {
    box = desktop_.FindMessageBox(vorneka_->Pid(), "vorneka");
    return box.has_value();
  })) << program_.Log();
  EXPECT_TRUE(vorneka_->Running());
  ASSERT_TRUE(desktop_.Dismiss(*box));
  desktop_.Tap({XK_Control_L, XK_p});
  EXPECT_TRUE(WaitUntil([&] { return OverlayShown(); })) << "the capture hot key still works";
  EXPECT_TRUE(vorneka_->Running());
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
