// The settings and About dialogs, end to end on a virtual display with a
// tray host: opened from the tray menu, played with the mouse and real key
// presses (a Russian layout active, so the hot-key field must find the
// Latin letter of the key), and proven by the key grabs the program holds,
// the menu's picture, the autostart entry, Settings.ini and the screen.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "e2e/linux/ChildProcess.h"
#include "e2e/linux/Desktop.h"
#include "e2e/linux/ProgramUnderTest.h"
#include "e2e/linux/TrayScene.h"
#include "e2e/linux/Wait.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {
namespace {

// Places in the settings dialog's client area at 96 dpi: the layout's
// bounds plus the page area's origin (8 + 4, 66 + 24) for the pages'
// controls, each at a point inside the control.
constexpr Point kAutoRunBox{23, 101};
constexpr Point kAltRadio{70, 188};
constexpr Point kHotKeyField{160, 211};
constexpr Point kSelectFolderButton{636, 123};
constexpr Point kOkButton{547, 388};
constexpr Point kCancelButton{628, 388};
// The home page's link in the About dialog.
constexpr Point kLink{147, 110};

// Keycodes of the letters' places on a QWERTY keyboard.
constexpr unsigned kKeyS = 39;
constexpr unsigned kKeyP = 33;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool SamePicture(const Image& a, const Image& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data());
}

class Dialogs : public ::testing::Test {
 protected:
  // folderName: the program's folder in a scratch home.
  explicit Dialogs(const std::string& folderName = "Мои программы") : program_{display_, home_.Path() / folderName} {}

  // The program from a folder whose name has a space (the autostart entry
  // must quote it), under a Russian layout with a US group after it, with
  // a tray host started after it.
  void StartProgram(const char* layout = "ru,us") {
    ASSERT_EQ(std::system(("setxkbmap -display " + display_.Name() + " -layout " + layout).c_str()), 0);
    vorneka_ = program_.StartAndWaitReady(desktop_);
    ASSERT_TRUE(vorneka_->Running()) << program_.Log();
    ASSERT_TRUE(tray_.WaitForIcon()) << program_.Log();
  }

  std::optional<Window> Dialog(const std::string& caption) {
    return desktop_.FindWindow([&](Window w) {
      return desktop_.Pid(w) == vorneka_->Pid() && desktop_.Name(w) == caption && !desktop_.OverrideRedirect(w);
    });
  }

  // Chooses item and waits for the dialog captioned caption; gives it the
  // keyboard focus, as a window manager would.
  Window Open(TrayScene::Item item, const std::string& caption) {
    std::optional<Window> window;
    EXPECT_TRUE(tray_.Choose(item)) << program_.Log();
    EXPECT_TRUE(WaitUntil([&] {
      window = Dialog(caption);
      return window.has_value();
    })) << program_.Log();
    if (window) desktop_.Focus(*window);
    return window.value_or(0);
  }

  void ClickIn(Window window, Point at) {
    const Rect place = desktop_.Geometry(window);
    desktop_.MoveTo(place.left + at.x, place.top + at.y);
    desktop_.Click(1);
  }

  bool Gone(const std::string& caption) {
    return WaitUntil([&] { return !Dialog(caption).has_value(); });
  }

  // The start-with-system box ticked and OK: the error box comes (and is
  // dismissed), no entry is written, the dialog stays open and the program
  // runs on.
  void ExpectStartWithSystemRefused() {
    const Window settings = Open(TrayScene::kSettings, "Настройки");
    ClickIn(settings, kAutoRunBox);
    ClickIn(settings, kOkButton);
    std::optional<Window> box;
    ASSERT_TRUE(WaitUntil([&] {
      box = desktop_.FindMessageBox(vorneka_->Pid(), "vorneka");
      return box.has_value();
    })) << program_.Log();
    EXPECT_FALSE(std::filesystem::exists(program_.AutostartEntry()));
    ASSERT_TRUE(desktop_.Dismiss(*box));
    EXPECT_TRUE(Dialog("Настройки").has_value()) << "the dialog stays open";
    EXPECT_TRUE(vorneka_->Running());
  }

  // In the open settings dialog: the Alt button, then the key at S's place
  // in the hot-key field.
  void ChooseAltS(Window settings) {
    ClickIn(settings, kAltRadio);
    ClickIn(settings, kHotKeyField);
    desktop_.KeyByCode(kKeyS, true);
    desktop_.KeyByCode(kKeyS, false);
  }

  bool OverlayShown() {
    return desktop_.FindWindow([&](Window w) { return desktop_.ClassName(w) == "Vorneka"; }).has_value();
  }

  // modifier + the key at code's place, until the overlay shows (a grab
  // just taken may miss the first press); then Esc closes it.
  bool HotKeyArms(unsigned long modifier, unsigned code) {
    bool armed = false;
    for (int attempt = 0; attempt < 3 && !armed; ++attempt) {
      desktop_.Key(modifier, true);
      desktop_.KeyByCode(code, true);
      desktop_.KeyByCode(code, false);
      desktop_.Key(modifier, false);
      armed = WaitUntil([&] { return OverlayShown(); }, std::chrono::milliseconds(3000));
    }
    if (!armed) return false;
    desktop_.Tap({XK_Escape});
    return WaitUntil([&] { return !OverlayShown(); });
  }

  // The open menu's picture, the pointer away from it, once three grabs in
  // a row agree; the menu is closed again.
  Image MenuPicture() {
    const std::optional<Window> menu = tray_.OpenMenu();
    if (!menu) return Image(1, 1);
    desktop_.MoveTo(display_.Width() - 10, display_.Height() - 10);
    const Rect place = desktop_.Geometry(*menu);
    Image previous = desktop_.Grab(place);
    int agreeing = 0;
    WaitUntil([&] {
      Image current = desktop_.Grab(place);
      agreeing = SamePicture(current, previous) ? agreeing + 1 : 0;
      previous = std::move(current);
      return agreeing >= 2;
    });
    desktop_.Tap({XK_Escape});
    WaitUntil([&] { return !desktop_.FindWindow([&](Window w) { return w == *menu; }).has_value(); });
    return previous;
  }

  ScratchFolder home_;
  VirtualDisplay display_;
  Desktop desktop_{display_};
  ProgramUnderTest program_;
  std::unique_ptr<ChildProcess> vorneka_;
  TrayScene tray_{display_, desktop_};
};

// The whole change of the capture hot key, with a Russian layout active:
// Cancel first changes nothing (the next showing reloads Ctrl+P); then Alt,
// the key at S's place and the start-with-system box, OK: Alt+S arms at
// once, Ctrl+P is free, the menu shows what a program started with Alt+S
// shows, the autostart entry runs the quoted path; unticked and OK, the
// entry goes; "Выход" writes HotKey1=1 and HotKey2=83.
TEST_F(Dialogs, SettingsChangeTheHotKeyAtOnceAndStartWithTheSystem) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Image ctrlPMenu = MenuPicture();

  Window settings = Open(TrayScene::kSettings, "Настройки");
  ASSERT_NE(settings, 0u);
  ChooseAltS(settings);
  ClickIn(settings, kAutoRunBox);
  ClickIn(settings, kCancelButton);
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  EXPECT_TRUE(desktop_.KeyGrabbedElsewhere(XK_p, ControlMask)) << "Cancel keeps Ctrl+P";
  EXPECT_FALSE(desktop_.KeyGrabbedElsewhere(XK_s, Mod1Mask));
  EXPECT_FALSE(std::filesystem::exists(program_.AutostartEntry()));
  // Shown again, the dialog shows the stored values: OK keeps them.
  settings = Open(TrayScene::kSettings, "Настройки");
  ClickIn(settings, kOkButton);
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  EXPECT_TRUE(desktop_.KeyGrabbedElsewhere(XK_p, ControlMask)) << "the reopened dialog showed Ctrl+P";
  EXPECT_FALSE(std::filesystem::exists(program_.AutostartEntry()));

  settings = Open(TrayScene::kSettings, "Настройки");
  ChooseAltS(settings);
  ClickIn(settings, kAutoRunBox);
  ClickIn(settings, kOkButton);
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();

  EXPECT_TRUE(HotKeyArms(XK_Alt_L, kKeyS)) << program_.Log();
  // Nobody holds Ctrl+P any more: the program cannot receive it.
  EXPECT_FALSE(desktop_.KeyGrabbedElsewhere(XK_p, ControlMask));
  const Image altSMenu = MenuPicture();
  EXPECT_FALSE(SamePicture(altSMenu, ctrlPMenu)) << "the menu's shortcut text changed";

  const std::string entry = ReadText(program_.AutostartEntry());
  EXPECT_TRUE(Contains(entry, "\nExec=\"" + program_.Folder().string() + "/vorneka\"\n")) << entry;

  settings = Open(TrayScene::kSettings, "Настройки");
  ClickIn(settings, kAutoRunBox);
  ClickIn(settings, kOkButton);
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  EXPECT_FALSE(std::filesystem::exists(program_.AutostartEntry()));

  ASSERT_TRUE(tray_.Choose(TrayScene::kExit));
  ASSERT_EQ(vorneka_->WaitForExit(kTimeout), 0) << program_.Log();
  const std::string ini = ReadText(program_.SettingsFile());
  EXPECT_TRUE(Contains(ini, "HotKey1=1\r\n") && Contains(ini, "HotKey2=83\r\n")) << ini;

  // A program started with Alt+S in its settings draws the same menu.
  vorneka_ = program_.StartAndWaitReady(desktop_);
  ASSERT_TRUE(tray_.WaitForIcon()) << program_.Log();
  EXPECT_TRUE(SamePicture(MenuPicture(), altSMenu));
}

class SessionEnd : public Dialogs, public ::testing::WithParamInterface<int> {};

// The keyboard: Esc in the dialog does nothing (the dialog stays, so the
// Enter after it still reaches OK), and Enter in the hot-key field presses
// OK. Then the session ends (SIGTERM, SIGHUP or SIGINT): the program ends
// with 0 and Settings.ini holds the new key.
TEST_P(SessionEnd, EnterPressesOkAndTheSignalWritesTheNewSettings) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Window settings = Open(TrayScene::kSettings, "Настройки");
  ChooseAltS(settings);
  desktop_.Tap({XK_Escape});
  desktop_.Tap({XK_Return});
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  ASSERT_TRUE(WaitUntil([&] { return desktop_.KeyGrabbedElsewhere(XK_s, Mod1Mask); }));

  kill(vorneka_->Pid(), GetParam());
  ASSERT_EQ(vorneka_->WaitForExit(kTimeout), 0) << program_.Log();
  const std::string ini = ReadText(program_.SettingsFile());
  EXPECT_TRUE(Contains(ini, "HotKey1=1\r\n") && Contains(ini, "HotKey2=83\r\n")) << ini;
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// The tab order: from the start-with-system box, Tab reaches the hint box,
// the hot-key group at its checked button only, the hot-key field (where
// the key at S's place goes), the guide-lines box and OK, which Space
// presses: Ctrl+S is then held and Ctrl+P free. Any other order leaves the
// dialog open or the key unchanged.
TEST_F(Dialogs, TabOrderFollowsTheLayout) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Window settings = Open(TrayScene::kSettings, "Настройки");
  ClickIn(settings, kAutoRunBox);
  for (int i = 0; i < 3; ++i) desktop_.Tap({XK_Tab});
  desktop_.KeyByCode(kKeyS, true);
  desktop_.KeyByCode(kKeyS, false);
  for (int i = 0; i < 2; ++i) desktop_.Tap({XK_Tab});
  desktop_.Tap({XK_space});
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  EXPECT_TRUE(WaitUntil([&] { return desktop_.KeyGrabbedElsewhere(XK_s, ControlMask); }));
  EXPECT_FALSE(desktop_.KeyGrabbedElsewhere(XK_p, ControlMask));
}

// An autostart folder that cannot be made (a file stands in its place):
// OK shows "Failed to set data for 'ProgramVorneka'" in the error box and
// the dialog stays open.
TEST_F(Dialogs, UnwritableAutostartFolderShowsTheErrorAndKeepsTheDialog) {
  std::filesystem::create_directories(program_.ConfigHome());
  std::ofstream(program_.ConfigHome() / "autostart") << "not a folder";
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ExpectStartWithSystemRefused();
}

// A program whose folder's name has a byte that is not UTF-8: no desktop
// entry can name it, so OK with the start-with-system box shows the error
// box, writes no entry, and the dialog stays open.
class DialogsFromAFolderNotUtf8 : public Dialogs {
 protected:
  DialogsFromAFolderNotUtf8() : Dialogs("Мои программы \xff") {}
};

TEST_F(DialogsFromAFolderNotUtf8, StartWithTheSystemIsRefusedWithAMessage) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ExpectStartWithSystemRefused();
  EXPECT_FALSE(std::filesystem::exists(program_.AutostartEntry().parent_path())) << "something was written there";
}

// Another program holds Alt+S when the program starts with it: the tray
// icon, once a tray has taken it, shows the notification.
TEST_F(Dialogs, HotKeyHeldElsewhereIsReportedFromTheTray) {
  program_.WriteSettings("[Main]\r\nHotKey1=1\r\nHotKey2=83\r\n");
  Display* other = desktop_.Get();
  XGrabKey(other, XKeysymToKeycode(other, XK_s), Mod1Mask, desktop_.Root(), False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  ASSERT_NO_FATAL_FAILURE(StartProgram("us"));
  // Qt's balloon: a window of the program's, on the root, wider than the
  // icon and the menu.
  EXPECT_TRUE(WaitUntil([&] {
    return desktop_
        .FindWindow([&](Window w) {
          return tray_.Ours(w) && desktop_.Parent(w) == desktop_.Root() && desktop_.Geometry(w).width > 250;
        })
        .has_value();
  })) << program_.Log();
}

// The folder chooser from "...": while it is open the capture hot key still
// arms and the settings dialog takes no input; the folder typed into it
// comes back with the trailing "/" and is the save folder after OK and
// "Выход".
TEST_F(Dialogs, FolderChooserKeepsTheHotKeyLiveAndSetsTheSaveFolder) {
  const std::filesystem::path chosen = home_.Path() / "shots";
  std::filesystem::create_directories(chosen);
  ASSERT_NO_FATAL_FAILURE(StartProgram("us"));
  const Window settings = Open(TrayScene::kSettings, "Настройки");
  ClickIn(settings, kAltRadio);  // focus inside the pages
  desktop_.Tap({XK_Control_L, XK_Tab});
  ClickIn(settings, kSelectFolderButton);
  std::optional<Window> chooser;
  ASSERT_TRUE(WaitUntil([&] {
    chooser = desktop_.FindWindow([&](Window w) {
      return desktop_.Pid(w) == vorneka_->Pid() &&
             desktop_.Name(w) ==
                 "Выберите уже существующую или создайте новую папку для сохранения сделанных скриншотов:";
    });
    return chooser.has_value();
  })) << program_.Log();

  EXPECT_TRUE(HotKeyArms(XK_Control_L, kKeyP)) << "the hot key is live while the chooser is open";
  // The settings dialog takes no input meanwhile: Enter given to it would
  // press OK, and the dialog would be gone when the chooser has closed.
  desktop_.Focus(settings);
  desktop_.Tap({XK_Return});

  // Typed, so Qt's chooser completes the name as it goes; the first click
  // after the chooser must still reach the dialog.
  desktop_.Focus(*chooser);
  const std::string type = "xdotool type --delay 20 '" + chosen.string() + "'";
  ASSERT_EQ(std::system(("DISPLAY=" + display_.Name() + " " + type).c_str()), 0);
  bool closed = false;
  for (int attempt = 0; attempt < 3 && !closed; ++attempt) {  // typed keys may still be arriving
    desktop_.Tap({XK_Return});
    closed = WaitUntil([&] { return !desktop_.FindWindow([&](Window w) { return w == *chooser; }).has_value(); },
                       std::chrono::milliseconds(3000));
  }
  ASSERT_TRUE(closed) << program_.Log();
  ASSERT_TRUE(Dialog("Настройки").has_value()) << "the dialog took input while the chooser was open";
  desktop_.Focus(settings);
  ClickIn(settings, kOkButton);
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  ASSERT_TRUE(tray_.Choose(TrayScene::kExit));
  ASSERT_EQ(vorneka_->WaitForExit(kTimeout), 0) << program_.Log();
  const std::string ini = ReadText(program_.SettingsFile());
  EXPECT_TRUE(Contains(ini, "SavePath=" + chosen.string() + "/\r\n")) << ini;
}

// The link's two looks on screen: blue, maroon while the mouse is over it,
// blue again when it leaves; a click hands the home page's address to the
// desktop's opener (xdg-open, here a stand-in that notes its argument).
TEST_F(Dialogs, AboutLinkTurnsMaroonUnderTheMouseAndOpensTheHomePage) {
  const std::filesystem::path bin = home_.Path() / "bin", opened = home_.Path() / "opened";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".tmp' && mv '"
                                  << opened.string() << ".tmp' '" << opened.string() << "'\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  program_.AddEnvironment("PATH=" + bin.string() + ":" + std::getenv("PATH"));
  ASSERT_NO_FATAL_FAILURE(StartProgram("us"));
  const Window about = Open(TrayScene::kAbout, "О программе");
  ASSERT_NE(about, 0u);
  const Rect place = desktop_.Geometry(about);
  const Rect link{place.left + 137, place.top + 104, 90, 14};
  auto shows = [&](Pixel colour) {
    const Image picture = desktop_.Grab(link);
    const Pixel* end = picture.Data() + picture.Width() * picture.Height();
    return std::find(picture.Data(), end, colour) != end;
  };
  constexpr Pixel kBlue = 0xFF0000FFu, kMaroon = 0xFF800000u;
  EXPECT_TRUE(WaitUntil([&] { return shows(kBlue) && !shows(kMaroon); })) << program_.Log();
  // The bold captions end at one x, at most 131, whatever their widths.
  auto lastInkColumn = [&](int top) {
    const Image row = desktop_.Grab({place.left, place.top + top, 137, 13});
    int last = -1;
    for (int y = 0; y < row.Height(); ++y)
      for (int x = 0; x < row.Width(); ++x)
        if ((row.At(x, y) & 0xFF) < 0x80) last = std::max(last, x);  // dark text on the light face
    return last;
  };
  const int authorEnd = lastInkColumn(85), homePageEnd = lastInkColumn(104);
  EXPECT_EQ(authorEnd, homePageEnd);
  EXPECT_GE(authorEnd, 126);
  EXPECT_LE(authorEnd, 130);
  desktop_.MoveTo(place.left + kLink.x, place.top + kLink.y);
  desktop_.MoveTo(place.left + kLink.x + 2, place.top + kLink.y);
  EXPECT_TRUE(WaitUntil([&] { return shows(kMaroon) && !shows(kBlue); })) << program_.Log();
  desktop_.Click(1);
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(opened); })) << program_.Log();
  EXPECT_EQ(ReadText(opened), VORNEKA_EXPECTED_HOME_PAGE);
  desktop_.MoveTo(place.left + 20, place.top + 150);
  EXPECT_TRUE(WaitUntil([&] { return shows(kBlue) && !shows(kMaroon); })) << program_.Log();
}

// At QT_SCALE_FACTOR=1.5 the dialog is 1.5 times its 96-dpi size (Qt
// scales logical pixels and the fonts' pixel sizes) and still centred.
TEST_F(Dialogs, SettingsScaleWithTheScreen) {
  program_.AddEnvironment("QT_SCALE_FACTOR=1.5");
  ASSERT_NO_FATAL_FAILURE(StartProgram("us"));
  const Window settings = Open(TrayScene::kSettings, "Настройки");
  ASSERT_NE(settings, 0u);
  const Rect place = desktop_.Geometry(settings);
  EXPECT_EQ(place.width, 1011);
  EXPECT_EQ(place.height, 614);
  EXPECT_NEAR(place.left, (display_.Width() - place.width) / 2, 1);
  EXPECT_NEAR(place.top, (display_.Height() - place.height) / 2, 1);
}

struct LetterCase {
  const char* name;
  const char* layout;   // the first group is active
  unsigned key;         // keycode pressed in the field
  unsigned letterPlace; // keycode of the letter the field must take, in that layout
};

void PrintTo(const LetterCase& c, std::ostream* out) { *out << c.name; }

class HotKeyField : public Dialogs, public ::testing::WithParamInterface<LetterCase> {};

// The field takes the Latin letter of the key: the active group's when it
// is Latin (French: the key at Q's US place is A), else the first Latin
// group's (Russian then French: A again), else the letter at the key's US
// place (Russian alone: S). OK then grabs Ctrl with that letter's key.
TEST_P(HotKeyField, TakesTheLatinLetterOfTheKey) {
  const LetterCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartProgram(c.layout));
  const Window settings = Open(TrayScene::kSettings, "Настройки");
  ClickIn(settings, kHotKeyField);
  desktop_.KeyByCode(c.key, true);
  desktop_.KeyByCode(c.key, false);
  ClickIn(settings, kOkButton);
  ASSERT_TRUE(Gone("Настройки")) << program_.Log();
  EXPECT_TRUE(HotKeyArms(XK_Control_L, c.letterPlace)) << program_.Log();
}

INSTANTIATE_TEST_SUITE_P(Layouts, HotKeyField,
                         ::testing::Values(LetterCase{"ActiveLatinGroup", "fr", 24, 24},
                                           LetterCase{"FirstLatinGroup", "ru,fr", 24, 24},
                                           LetterCase{"UsPlaceWithoutLatinGroup", "ru", 39, 39}),
                         [](const ::testing::TestParamInfo<LetterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::e2e
