// The settings dialog's behaviour on its plain controls: what showing loads,
// the hot-key field's key filter, the OK's steps in their order (with a
// start-with-system entry that cannot be written), Cancel, the folder
// picker's result, and the capture hot key that another program holds.
#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/TextCodec.h"
#include "fakes/FakeDialogServices.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

constexpr char16_t kExe[] = u"C:\\Program Files\\Ворнека\\vorneka.exe";

// The program at start (overlay form created from `file`) with the settings
// dialog made after it, as the shell makes them.
struct Dialog {
  Overlay o;
  FakeDialogWindow window{o.p.log};
  FakeStartWithSystem autoRun{o.p.log};
  FakeFolderBrowser browser{o.p.log};
  TForm_SettingsProgram form;

  explicit Dialog(TSettings file = DefaultSettings(), char16_t separator = u'\\')
      : o(std::move(file)),
        form(o.settings, o.form, SettingsProgramServices{window, autoRun, browser, kExe, separator}) {
    o.p.log.Clear();
  }

  std::string Modifier() const {
    std::string checked;
    if (form.RadioButton_Alt.Checked) checked += "Alt";
    if (form.RadioButton_Ctrl.Checked) checked += "Ctrl";
    if (form.RadioButton_Shift.Checked) checked += "Shift";
    return checked;
  }
  std::string Format() const {
    std::string checked;
    if (form.RadioButton_Jpg.Checked) checked += "Jpeg";
    if (form.RadioButton_Bmp.Checked) checked += "Bmp";
    return checked;
  }
  // The user picks another modifier: the group keeps one checked.
  void Pick(TRadioButton& button) {
    for (TRadioButton* r : {&form.RadioButton_Alt, &form.RadioButton_Ctrl, &form.RadioButton_Shift})
      r->Checked = r == &button;
  }
  void PressKey(std::uint16_t key, TShiftState shift = 0) {
    form.Edit_HotKeyKeyDown(key, shift);
    if (key != 0) {
      char16_t ch = char16_t(key);
      form.Edit_HotKeyKeyPress(ch);
      EXPECT_EQ(ch, 0) << "a character reached the field";
    }
  }
};

TEST(SettingsProgramFormShow, LoadsEveryControlFromTheSettingsOnTheFirstPage) {
  TSettings file = DefaultSettings();
  file.HotKey1 = 1;
  file.HotKey2 = 83;
  file.SaveFile = false;
  file.SaveClipBoard = true;
  file.FormHint = false;
  file.SavePath = u"D:\\Снимки\\";
  file.AutoRun = true;
  file.SaveFormat = 2;
  file.ShowLine = false;
  file.AllMonitors = true;
  Dialog d(file);
  d.form.PageControl1.ActivePageIndex = 1;
  d.form.FormShow();
  EXPECT_EQ(d.form.PageControl1.ActivePageIndex, 0);
  EXPECT_EQ(d.Modifier(), "Alt");
  EXPECT_EQ(d.form.Edit_HotKey.Text, u"S");
  EXPECT_FALSE(d.form.CheckBox_SaveFile.Checked);
  EXPECT_TRUE(d.form.CheckBox_SaveClipboard.Checked);
  EXPECT_FALSE(d.form.CheckBox_FormHint.Checked);
  EXPECT_EQ(d.form.Edit_SavePath.Text, u"D:\\Снимки\\");
  EXPECT_TRUE(d.form.CheckBox_AutoRun.Checked);
  EXPECT_FALSE(d.form.CheckBox_ShowLine.Checked);
  EXPECT_TRUE(d.form.CheckBox_AllMonitors.Checked);
  EXPECT_EQ(d.Format(), "Bmp");
  EXPECT_TRUE(d.o.p.log.calls.empty()) << "showing touches nothing outside the dialog";
}

// A modifier or format outside the known codes leaves the radio buttons as
// the last showing (or the layout: Ctrl, Jpeg) left them, and OK stores the
// code of the button that is checked.
TEST(SettingsProgramFormShow, UnknownModifierAndFormatKeepThePreviousChoice) {
  TSettings odd = DefaultSettings();
  odd.HotKey1 = 3;
  odd.SaveFormat = 7;
  {
    Dialog d(odd);
    d.form.FormShow();
    EXPECT_EQ(d.Modifier(), "Ctrl");
    EXPECT_EQ(d.Format(), "Jpeg");
    d.form.Button_SaveClick();
    EXPECT_EQ(d.o.settings.HotKey1, 2);
    EXPECT_EQ(d.o.settings.SaveFormat, 1);
  }
  TSettings known = DefaultSettings();
  known.HotKey1 = 4;
  known.SaveFormat = 2;
  Dialog d(known);
  d.form.FormShow();  // Shift, Bmp
  d.form.Button_CancelClick();
  d.o.settings.HotKey1 = 3;
  d.o.settings.SaveFormat = 7;
  d.form.FormShow();
  EXPECT_EQ(d.Modifier(), "Shift");
  EXPECT_EQ(d.Format(), "Bmp");
  d.form.Button_SaveClick();
  EXPECT_EQ(d.o.settings.HotKey1, 4);
  EXPECT_EQ(d.o.settings.SaveFormat, 2);
}

TEST(SettingsProgramHotKeyField, OnlyLetterKeysChangeItWhateverTheModifiers) {
  struct Case {
    const char* what;
    std::uint16_t key;
    TShiftState shift;
    const char16_t* text;  // the field after the key, from "P"
    bool swallowed;
  };
  const Case cases[] = {
      {"A", 65, 0, u"A", false},
      {"Z", 90, 0, u"Z", false},
      {"Shift+S", 83, ssShift, u"S", false},
      {"Ctrl+Q", 81, ssCtrl, u"Q", false},
      {"digit 1", 49, 0, u"P", true},
      {"numpad 5", 0x65, 0, u"P", true},
      {"Space", 32, 0, u"P", true},
      {"Backspace", 8, 0, u"P", true},
      {"Delete", 46, 0, u"P", true},
      {"Left", 37, 0, u"P", true},
      {"F1", 112, 0, u"P", true},
      {"Shift alone", 16, ssShift, u"P", true},
      {"@ (64)", 64, 0, u"P", true},
      {"[ (91)", 91, 0, u"P", true},
  };
  for (const Case& c : cases) {
    Dialog d;
    d.form.FormShow();
    std::uint16_t key = c.key;
    d.form.Edit_HotKeyKeyDown(key, c.shift);
    EXPECT_EQ(d.form.Edit_HotKey.Text, c.text) << c.what;
    EXPECT_EQ(key == 0, c.swallowed) << c.what;
    if (!c.swallowed) {
      EXPECT_EQ(d.form.Edit_HotKey.SelStart, 1) << c.what;
    }
  }
  // Typed characters never reach the field on their own, Latin or not.
  for (char16_t ch : {u'p', u'P', u'з', u'1', u' '}) {
    Dialog d;
    d.form.Edit_HotKeyKeyPress(ch);
    EXPECT_EQ(ch, 0);
  }
}

TEST(SettingsProgramOk, ChangesTheHotKeyAtOnceInTheStatedOrderWithoutWritingTheFile) {
  Dialog d;
  d.form.FormShow();
  d.Pick(d.form.RadioButton_Alt);
  d.PressKey(83);  // S
  d.form.CheckBox_FormHint.Checked = false;
  d.form.CheckBox_SaveClipboard.Checked = false;
  d.form.CheckBox_AllMonitors.Checked = true;
  d.form.RadioButton_Jpg.Checked = false;
  d.form.RadioButton_Bmp.Checked = true;
  d.form.Button_SaveClick();

  EXPECT_EQ(d.o.p.log.calls, (std::vector<std::string>{"Unregister 80", "AutoRunRemove ProgramVorneka",
                                                        "Register 83 1 83", "SetShortcut", "CloseDialog"}));
  EXPECT_EQ(d.o.settings.HotKey1, 1);
  EXPECT_EQ(d.o.settings.HotKey2, 83);
  EXPECT_FALSE(d.o.settings.FormHint);
  EXPECT_FALSE(d.o.settings.SaveClipBoard);
  EXPECT_TRUE(d.o.settings.AllMonitors);
  EXPECT_EQ(d.o.settings.SaveFormat, 2);
  EXPECT_EQ(d.o.p.application.shortcut, u"Alt+S");
  EXPECT_FALSE(d.o.p.hotKeys.Live(80));
  EXPECT_TRUE(d.o.p.hotKeys.Live(83));
  EXPECT_FALSE(d.o.p.settingsFile.written.has_value());
  EXPECT_FALSE(d.window.visible);

  // Alt+S now arms; the old identifier does nothing.
  d.o.HotKey(83);
  EXPECT_TRUE(d.o.p.window.shown);
}

TEST(SettingsProgramOk, WritesTheStartWithSystemEntryForTheExecutableAtEveryOk) {
  Dialog d;
  d.form.FormShow();
  d.form.CheckBox_AutoRun.Checked = true;
  d.form.Button_SaveClick();
  EXPECT_TRUE(d.o.p.log.Has("AutoRunWrite ProgramVorneka " + ToUtf8(kExe)));
  EXPECT_EQ(d.autoRun.entries.at(u"ProgramVorneka"), kExe);
  // Removed by other means: the next OK with the box still ticked writes it again.
  d.autoRun.entries.clear();
  d.form.FormShow();
  EXPECT_TRUE(d.form.CheckBox_AutoRun.Checked) << "the settings, not the system, are the record";
  d.form.Button_SaveClick();
  EXPECT_EQ(d.autoRun.entries.count(u"ProgramVorneka"), 1u);
  d.form.FormShow();
  d.form.CheckBox_AutoRun.Checked = false;
  d.form.Button_SaveClick();
  EXPECT_TRUE(d.autoRun.entries.empty());
}

// The entry cannot be written: OK ends at that step with its error, the
// settings already changed, the capture hot key released, the menu and the
// dialog as they were. A second OK, once writing works, does every step.
TEST(SettingsProgramOk, StopsAtAFailedStartWithSystemEntryAndASecondOkFinishes) {
  Dialog d;
  d.form.FormShow();
  d.Pick(d.form.RadioButton_Alt);
  d.PressKey(83);
  d.form.CheckBox_AutoRun.Checked = true;
  d.autoRun.failWrite = true;
  try {
    d.form.Button_SaveClick();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), u"Failed to set data for 'ProgramVorneka'");
  }
  EXPECT_EQ(d.o.p.log.calls,
            (std::vector<std::string>{"Unregister 80", "AutoRunWrite ProgramVorneka " + ToUtf8(kExe)}));
  EXPECT_EQ(d.o.settings.HotKey2, 83);
  EXPECT_TRUE(d.o.settings.AutoRun);
  EXPECT_TRUE(d.o.p.hotKeys.registered.empty());
  EXPECT_EQ(d.o.p.application.shortcut, u"Ctrl+P");
  EXPECT_TRUE(d.window.visible);

  d.autoRun.failWrite = false;
  d.o.p.log.Clear();
  d.form.Button_SaveClick();
  EXPECT_EQ(d.o.p.log.calls,
            (std::vector<std::string>{"Unregister 83", "AutoRunWrite ProgramVorneka " + ToUtf8(kExe),
                                      "Register 83 1 83", "SetShortcut", "CloseDialog"}));
  EXPECT_EQ(d.o.p.application.shortcut, u"Alt+S");
}

TEST(SettingsProgramCancel, LeavesSettingsAndSystemAsTheyWereAndTheNextShowingResets) {
  Dialog d;
  d.form.FormShow();
  const TSettings before = d.o.settings;
  d.Pick(d.form.RadioButton_Shift);
  d.PressKey(90);
  d.form.CheckBox_AutoRun.Checked = true;
  d.form.CheckBox_ShowLine.Checked = false;
  d.form.CheckBox_AllMonitors.Checked = true;
  d.browser.choice = u"C:\\Other";
  d.form.Button_SelectSavePathClick();
  d.o.p.log.Clear();
  d.form.Button_CancelClick();
  EXPECT_EQ(d.o.p.log.calls, (std::vector<std::string>{"CloseDialog"}));
  EXPECT_EQ(d.o.settings.HotKey1, before.HotKey1);
  EXPECT_EQ(d.o.settings.HotKey2, before.HotKey2);
  EXPECT_EQ(d.o.settings.SavePath, before.SavePath);
  EXPECT_EQ(d.o.settings.AutoRun, before.AutoRun);
  EXPECT_EQ(d.o.settings.AllMonitors, before.AllMonitors);
  d.form.FormShow();
  EXPECT_EQ(d.Modifier(), "Ctrl");
  EXPECT_EQ(d.form.Edit_HotKey.Text, u"P");
  EXPECT_EQ(d.form.Edit_SavePath.Text, before.SavePath);
  EXPECT_FALSE(d.form.CheckBox_AutoRun.Checked);
  EXPECT_FALSE(d.form.CheckBox_AllMonitors.Checked);
}

// The field emptied through its context menu (or HotKey2 0 in the file):
// OK keeps the previous key and modifier rather than register nothing.
// Pasted text counts by its first character.
TEST(SettingsProgramOk, EmptyFieldKeepsThePreviousHotKeyPastedTextCountsByItsFirstCharacter) {
  struct Case {
    const char16_t* field;
    int hotKey1, hotKey2;
  };
  const Case cases[] = {{u"", 2, 80}, {u"Q", 1, 81}, {u"ab", 1, 97}, {u"Жук", 1, 0x416}};
  for (const Case& c : cases) {
    Dialog d;
    d.form.FormShow();
    d.Pick(d.form.RadioButton_Alt);
    d.form.Edit_HotKey.Text = c.field;
    d.form.Button_SaveClick();
    EXPECT_EQ(d.o.settings.HotKey1, c.hotKey1) << ToUtf8(c.field);
    EXPECT_EQ(d.o.settings.HotKey2, c.hotKey2) << ToUtf8(c.field);
    EXPECT_TRUE(d.o.p.hotKeys.Live(c.hotKey2)) << ToUtf8(c.field);
  }
  TSettings none = DefaultSettings();
  none.HotKey2 = 0;
  Dialog d(none);
  d.form.FormShow();
  EXPECT_EQ(d.form.Edit_HotKey.Text, u"");
}

TEST(SettingsProgramSelectSavePath, AsksForAnyFolderAndAddsTheSeparatorWhenMissing) {
  struct Case {
    char16_t separator;
    std::optional<std::u16string> choice;
    const char16_t* box;
  };
  const Case cases[] = {
      {u'\\', u"C:\\Users\\Анна\\Снимки", u"C:\\Users\\Анна\\Снимки\\"},
      {u'\\', u"D:\\", u"D:\\"},
      {u'\\', std::nullopt, u"/shots/"},
      {u'/', u"/home/anna/Снимки", u"/home/anna/Снимки/"},
      {u'/', u"/", u"/"},
  };
  for (const Case& c : cases) {
    Dialog d(DefaultSettings(), c.separator);
    d.form.FormShow();
    d.browser.choice = c.choice;
    d.form.Button_SelectSavePathClick();
    ASSERT_TRUE(d.browser.last.has_value());
    EXPECT_EQ(d.browser.last->caption, kSelectSavePathCaption);
    EXPECT_EQ(d.browser.last->root, u"");
    EXPECT_EQ(d.browser.last->directory, u"") << "the current folder is not offered";
    EXPECT_FALSE(d.browser.last->showEditBox);
    EXPECT_FALSE(d.browser.last->includeFiles);
    EXPECT_TRUE(d.browser.last->allowNewFolder);
    EXPECT_EQ(d.form.Edit_SavePath.Text, c.box);
    EXPECT_EQ(d.o.settings.SavePath, u"/shots/") << "only OK stores the folder";
  }
}

TEST(CaptureHotKeyTaken, IsReportedAtStartAndAfterOkWhileTheDialogStillCloses) {
  // At start: another program holds Ctrl+P.
  {
    FakeBackgroundPlatform p;
    p.hotKeys.takenCombinations.insert({2, 80});
    p.settingsFile.content = DefaultSettings();
    TSettings settings;
    TForm_Background form(settings, p.Services());
    form.FormCreate();
    EXPECT_EQ(p.application.notifications,
              (std::vector<std::u16string>{
                  u"Сочетание Ctrl+P уже занято другой программой. Выберите другое в настройках."}));
    form.TrayIconClick();  // the tray still arms the overlay
    EXPECT_TRUE(p.window.shown);
  }
  // After OK: Alt+S is held elsewhere (Ctrl+P, free at start, was not reported).
  Dialog d;
  d.o.p.hotKeys.takenCombinations.insert({1, 83});
  d.form.FormShow();
  d.Pick(d.form.RadioButton_Alt);
  d.PressKey(83);
  d.form.Button_SaveClick();
  EXPECT_EQ(d.o.p.application.notifications,
            (std::vector<std::u16string>{
                u"Сочетание Alt+S уже занято другой программой. Выберите другое в настройках."}));
  EXPECT_EQ(d.o.p.application.shortcut, u"Alt+S");
  EXPECT_FALSE(d.window.visible);
}

TEST(SessionEnd, WritesTheSettingsAsAtExitAndAWriteErrorPropagatesToTheShell) {
  Dialog d;
  d.form.FormShow();
  d.PressKey(83);
  d.form.Button_SaveClick();
  d.o.p.log.Clear();
  d.o.form.WriteSettingsAtSessionEnd();
  ASSERT_TRUE(d.o.p.settingsFile.written.has_value());
  EXPECT_EQ(d.o.p.settingsFile.written->HotKey2, 83);
  EXPECT_EQ(d.o.p.log.calls, (std::vector<std::string>{"WriteSettings"}));
  d.o.p.settingsFile.failWrite = true;
  EXPECT_THROW(d.o.form.WriteSettingsAtSessionEnd(), Error);
}

}  // namespace
}  // namespace vorneka
