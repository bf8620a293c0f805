// The binding between the settings dialog's widgets and its form, which
// both shells use: the widgets' states reach each handler, what the handler
// leaves goes back (also when it fails), and only what differs is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "fakes/FakeDialogServices.h"
#include "fakes/FakeDialogWidgets.h"
#include "forms/SettingsProgram/SettingsBinding.h"
#include "unit/forms/OverlayHarness.h"

namespace vorneka {
namespace {

// The settings form after the overlay's, with its widgets as a user left
// them: Ctrl+P, JPEG, the picture saved to /shots/, the second page shown.
struct Bound {
  Overlay o;
  FakeDialogWindow window{o.p.log};
  FakeStartWithSystem autoRun{o.p.log};
  FakeFolderBrowser browser{o.p.log};
  TForm_SettingsProgram form{o.settings, o.form, SettingsProgramServices{window, autoRun, browser, u"/vorneka", u'/'}};
  FakeDialogWidgets widgets;

  Bound() {
    widgets.checked = {{"RadioButton_Ctrl", true}, {"RadioButton_Jpg", true}, {"CheckBox_SaveFile", true}};
    widgets.text = {{"Edit_HotKey", u"P"}, {"Edit_SavePath", u"/shots/"}};
    widgets.caret = {{"Edit_HotKey", 1}, {"Edit_SavePath", 3}};
    widgets.page = 1;
  }

  std::vector<std::string> Changes() const {
    std::vector<std::string> changes = widgets.changes;
    std::sort(changes.begin(), changes.end());
    return changes;
  }
};

TEST(SettingsBinding, TheHandlerSeesTheWidgetsAndOnlyWhatItChangedIsSetBack) {
  struct Case {
    const char* what;
    std::function<void(TForm_SettingsProgram&)> handler;
    std::vector<std::string> changes;  // sorted
  };
  const Case cases[] = {
      {"nothing changed", [](TForm_SettingsProgram&) {}, {"settled"}},
      {"a letter in the hot-key field",
       [](TForm_SettingsProgram& f) {
         std::uint16_t key = 'Q';
         f.Edit_HotKeyKeyDown(key, 0);
       },
       {"Edit_HotKey text Q", "settled"}},
      {"the showing loads the settings on the first page",
       [](TForm_SettingsProgram& f) { f.FormShow(); },
       {"CheckBox_FormHint checked", "CheckBox_SaveClipboard checked", "CheckBox_ShowLine checked", "page 0",
        "settled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bound b;
    RunBound(b.widgets, b.form, [&](TForm_SettingsProgram& f) {
      EXPECT_TRUE(f.RadioButton_Ctrl.Checked);
      EXPECT_FALSE(f.RadioButton_Alt.Checked);
      EXPECT_TRUE(f.RadioButton_Jpg.Checked);
      EXPECT_TRUE(f.CheckBox_SaveFile.Checked);
      EXPECT_FALSE(f.CheckBox_FormHint.Checked);
      EXPECT_EQ(f.Edit_HotKey.Text, u"P");
      EXPECT_EQ(f.Edit_HotKey.SelStart, 1);
      EXPECT_EQ(f.Edit_SavePath.SelStart, 3);
      EXPECT_EQ(f.PageControl1.ActivePageIndex, 1);
      c.handler(f);
    });
    EXPECT_EQ(b.Changes(), c.changes);
    // The caret goes where the form leaves it, after the letter it typed.
    EXPECT_EQ(b.widgets.caret["Edit_HotKey"], b.form.Edit_HotKey.SelStart);
  }
}

TEST(SettingsBinding, WhatAFailingHandlerLeftIsShownAndItsErrorPassesOn) {
  Bound b;
  EXPECT_THROW(RunBound(b.widgets, b.form,
                        [](TForm_SettingsProgram& f) {
                          f.CheckBox_AutoRun.Checked = true;
                          throw Error(u"Failed to set data for 'ProgramVorneka'");
                        }),
               Error);
  EXPECT_TRUE(b.widgets.checked["CheckBox_AutoRun"]);
  EXPECT_EQ(b.Changes(), (std::vector<std::string>{"CheckBox_AutoRun checked", "settled"}));
}

TEST(SettingsBinding, WidgetsNotBuiltYetLeaveTheFormAsItIs) {
  Bound b;
  b.widgets.built = false;
  b.form.Edit_SavePath.Text = u"/elsewhere/";
  RunBound(b.widgets, b.form, [](TForm_SettingsProgram& f) { EXPECT_EQ(f.Edit_SavePath.Text, u"/elsewhere/"); });
  EXPECT_EQ(b.Changes(), std::vector<std::string>{"settled"});
  EXPECT_EQ(b.widgets.text["Edit_SavePath"], u"/shots/");
}

}  // namespace
}  // namespace vorneka
