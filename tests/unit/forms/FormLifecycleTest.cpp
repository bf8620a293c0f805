// The overlay form as the program's main form: what creation prepares, what
// closing releases and writes, and the tray menu's handlers.
#include <gtest/gtest.h>

#include "core/HotKey.h"
#include "forms/App/TrayMenu.h"
#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

TEST(FormCreate, LoadsTheSettingsSetsTheShortcutRegistersTheHotKeyAndStaysHidden) {
  struct Case {
    int hotKey1, hotKey2;
    const char16_t* shortcut;
    const char* registration;
  };
  const Case cases[] = {{2, 80, u"Ctrl+P", "Register 80 2 80"},
                        {1, 83, u"Alt+S", "Register 83 1 83"},
                        {7, 300, u"", "Register 300 7 300"}};
  for (const Case& c : cases) {
    TSettings file = DefaultSettings();
    file.HotKey1 = c.hotKey1;
    file.HotKey2 = c.hotKey2;
    Overlay o(file);
    EXPECT_EQ(o.settings.HotKey2, c.hotKey2);
    EXPECT_EQ(o.p.application.shortcut, c.shortcut);
    EXPECT_EQ(o.p.log.calls,
              (std::vector<std::string>{"ReadSettings", "SetShortcut", "Prepare", c.registration, "Hide"}));
    EXPECT_EQ(o.p.window.keyColour, kLime);
    EXPECT_FALSE(o.p.window.shown);
    EXPECT_EQ(o.form.Color(), kGrey);
    EXPECT_TRUE(o.Selecting());
  }
}

// HotKey2 13 or 27 is the identifier of the overlay's Enter or Esc, with
// any modifier: refused as a taken key is, Ctrl+P in its place, so arming
// takes Esc and a fixed selection's Enter saves. The values beside them
// are kept and written back as they are.
TEST(FormCreate, ACaptureKeyOnTheOverlaysOwnKeysIsRefusedForTheDefault) {
  struct Case {
    int hotKey1, hotKey2;
    bool refused;
  };
  const Case cases[] = {{2, 13, true},  {0, 13, true},  {1, 27, true},  {4, 27, true}, {7, 13, true},
                        {2, 12, false}, {2, 14, false}, {0, 26, false}, {2, 28, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hotKey1 << "+" << c.hotKey2);
    TSettings file = DefaultSettings();
    file.HotKey1 = c.hotKey1;
    file.HotKey2 = c.hotKey2;
    Overlay o(file);
    if (c.refused) {
      EXPECT_EQ(o.p.application.notifications, std::vector<std::u16string>{HotKeyTakenText(c.hotKey1, c.hotKey2)});
      EXPECT_EQ(o.settings.HotKey1, kDefaultHotKey1);
      EXPECT_EQ(o.settings.HotKey2, kDefaultHotKey2);
      EXPECT_EQ(o.p.application.shortcut, u"Ctrl+P");
      EXPECT_TRUE(o.p.log.Has("Register 80 2 80"));
      o.form.TrayIconClick();
      EXPECT_TRUE(o.p.hotKeys.Live(kCancelHotKeyId)) << "the arming's own Esc";
    } else {
      EXPECT_TRUE(o.p.application.notifications.empty());
      EXPECT_EQ(o.settings.HotKey2, c.hotKey2);
    }
    o.form.ExitClick();
    ASSERT_TRUE(o.p.settingsFile.written.has_value());
    EXPECT_EQ(o.p.settingsFile.written->HotKey1, c.refused ? kDefaultHotKey1 : c.hotKey1);
    EXPECT_EQ(o.p.settingsFile.written->HotKey2, c.refused ? kDefaultHotKey2 : c.hotKey2);
  }
}

TEST(FormClose, ReleasesTheHotKeyThenWritesTheSettingsAndTheProgramEnds) {
  Overlay o;
  o.settings.SavePath = u"/elsewhere/";
  o.p.log.Clear();
  o.form.ExitClick();
  EXPECT_EQ(o.p.log.calls, (std::vector<std::string>{"Unregister 80", "WriteSettings", "Terminate"}));
  ASSERT_TRUE(o.p.settingsFile.written.has_value());
  EXPECT_EQ(o.p.settingsFile.written->SavePath, u"/elsewhere/");
}

TEST(FormClose, AFailedWriteStopsTheCloseReportsAndKeepsTheHotKey) {
  Overlay o;
  o.p.settingsFile.failWrite = true;
  try {
    o.form.ExitClick();
    FAIL() << "the write error was swallowed";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), u"Unable to write to /ro/Settings.ini");
  }
  EXPECT_FALSE(o.p.log.Has("Terminate"));
  EXPECT_TRUE(o.p.hotKeys.Live(80));

  o.p.settingsFile.failWrite = false;  // the user frees the folder and tries again
  o.form.ExitClick();
  EXPECT_TRUE(o.p.log.Has("Terminate"));
}

TEST(TrayMenu, FourItemsInOrderTheFirstShowingTheHotKey) {
  std::vector<std::u16string> captions;
  for (const TrayMenuItem& item : kTrayMenu) captions.push_back(TrayMenuCaption(item.command, u"Ctrl+P"));
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Сделать скриншот\tCtrl+P", u"Настройки", u"О программе",
                                                   u"Выход"}));
  EXPECT_EQ(TrayMenuCaption(TrayCommand::kMakeScreenshot, u""), u"Сделать скриншот") << "no shortcut, no tab";
  EXPECT_EQ(int(kTrayMenu[0].command), 1) << "a Win32 menu's first command identifier";
}

TEST(TrayMenu, EachItemRunsItsHandler) {
  struct Case {
    TrayCommand command;
    const char* call;
  };
  const Case cases[] = {{TrayCommand::kMakeScreenshot, "Show"},
                        {TrayCommand::kProgramSettings, "ShowSettings"},
                        {TrayCommand::kAbout, "ShowAbout"},
                        {TrayCommand::kExit, "Terminate"}};
  for (const Case& c : cases) {
    Overlay o;
    o.p.log.Clear();
    RunTrayCommand(o.form, c.command);
    EXPECT_TRUE(o.p.log.Has(c.call)) << c.call;
    EXPECT_EQ(o.p.window.shown, std::string(c.call) == "Show") << c.call;
  }
}

// A settings file refused at start (too large) is said once and then left
// alone: neither the exit nor the session's end writes over it.
TEST(FormCreate, ARefusedSettingsFileIsSaidOnceAndNeverWrittenOver) {
  FakeBackgroundPlatform p;
  p.settingsFile.content = DefaultSettings();
  p.settingsFile.refusal = u"too large";
  TSettings settings;
  TForm_Background form(settings, p.Services());
  form.FormCreate();
  EXPECT_EQ(p.application.notifications, std::vector<std::u16string>{u"too large"});
  EXPECT_TRUE(p.hotKeys.Live(80));
  form.WriteSettingsAtSessionEnd();
  form.ExitClick();
  EXPECT_FALSE(p.log.Has("WriteSettings"));
  EXPECT_TRUE(p.log.Has("Terminate"));
  EXPECT_EQ(p.application.notifications.size(), 1u);
}

TEST(TrayMenu, EachHandlerReachesItsCommand) {
  struct Case {
    const char* name;
    void (TForm_Background::*handler)();
    const char* call;
  };
  const Case cases[] = {{"icon", &TForm_Background::TrayIconClick, "Show"},
                        {"capture item", &TForm_Background::MakeScreenshotClick, "Show"},
                        {"settings", &TForm_Background::ProgramSettingsClick, "ShowSettings"},
                        {"about", &TForm_Background::AboutClick, "ShowAbout"}};
  for (const Case& c : cases) {
    Overlay o;
    o.p.log.Clear();
    (o.form.*c.handler)();
    EXPECT_TRUE(o.p.log.Has(c.call)) << c.name;
    EXPECT_EQ(o.p.window.shown, std::string(c.call) == "Show") << c.name;
  }
}

// `vorneka --capture`, a desktop's shortcut and the tray arm through Arm(),
// not through the hot key's message: a capture key that message would read
// as the overlay's own Esc or Enter still arms.
TEST(Arm, ArmsWhateverKeyTheSettingsName) {
  for (const int key : {80, 27, 13}) {
    TSettings file = DefaultSettings();
    file.HotKey2 = key;
    Overlay o(file);
    o.form.Arm();
    EXPECT_TRUE(o.p.window.shown) << key;
    EXPECT_TRUE(o.form.WindowShown()) << key;
  }
}

TEST(SettingsDialogSupport, ReRegisteringFollowsTheNewKeyAndShortcut) {
  Overlay o;
  o.form.UnregHotKeyMakeScreen();
  o.settings.HotKey1 = 1;
  o.settings.HotKey2 = 83;
  o.form.RegHotKeyMakeScreen();
  o.form.SetMakeScreenshotShortCut();
  EXPECT_FALSE(o.p.hotKeys.Live(80));
  EXPECT_TRUE(o.p.hotKeys.Live(83));
  EXPECT_EQ(o.p.application.shortcut, u"Alt+S");
  o.HotKey(83);
  EXPECT_TRUE(o.p.window.shown);
}

}  // namespace
}  // namespace vorneka
