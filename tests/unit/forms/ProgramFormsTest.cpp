// The order in which both shells make the program's forms, and a failing
// FormCreate that ends only itself: the steps after it still come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Error.h"
#include "fakes/FakeBackgroundPlatform.h"
#include "fakes/FakeDialogServices.h"
#include "forms/About/AboutLayout.h"
#include "forms/App/ProgramForms.h"

namespace vorneka {
namespace {

// A shell's side of the steps, noted in the overlay form's call log.
class RecordingSteps final : public IFormSteps {
 public:
  explicit RecordingSteps(CallLog& log) : log_(log) {}

  // Runs the handler and, when it throws an Error, logs "Shown" and keeps the text, so a failing
  // FormCreate ends only that handler and the steps after it still come.
  void Guarded(const std::function<void()>& handler) override {
    try {
      handler();
    } catch (const Error& e) {
      log_.Add("Shown");
      shown.push_back(e.Text());
    }
  }
  void BackgroundCreated() override { log_.Add("BackgroundCreated"); }
  SettingsProgramServices SettingsServices() override {
    log_.Add("SettingsServices");
    return SettingsProgramServices{window_, autoRun_, browser_, u"/opt/vorneka/vorneka", u'/'};
  }
  void SettingsMade(TForm_SettingsProgram& form) override {
    log_.Add("SettingsMade");
    settingsForm = &form;
  }
  IAddressOpener& AboutOpener() override {
    log_.Add("AboutOpener");
    return opener_;
  }
  // Logs "AboutMade created" only when the link already has its blue, so the expected log proves
  // FormCreate ran before AboutMade.
  void AboutMade(TForm_About& form) override {
    // FormCreate has coloured the link by now.
    const bool created = form.Label_HomePage().colour == layout::FixedColour(layout::Colour::Blue);
    log_.Add(created ? "AboutMade created" : "AboutMade");
    aboutForm = &form;
  }
  void FormsMade() override { log_.Add("FormsMade"); }

  std::vector<std::u16string> shown;
  TForm_SettingsProgram* settingsForm = nullptr;
  TForm_About* aboutForm = nullptr;

 private:
  // Declared before the fakes because members initialise in declaration order: each fake below
  // takes log_ when it is built, so log_ must be bound first.
  CallLog& log_;
  FakeDialogWindow window_{log_};
  FakeStartWithSystem autoRun_{log_};
  FakeFolderBrowser browser_{log_};
  FakeAddressOpener opener_{log_};
};

TEST(ProgramForms, MadeInTheProgramsOrderAndAFailedFormCreateStopsOnlyItself) {
  struct Case {
    bool failRead;
    std::vector<std::string> background;  // the overlay's FormCreate, as far as it gets
    std::vector<std::u16string> shown;
  };
  // A failed read ends the overlay's FormCreate right after "ReadSettings": no shortcut, no
  // registration and no Hide, only the shell's "Shown" with the error's text.
  const Case cases[] = {
      {false, {"ReadSettings", "SetShortcut", "Prepare", "Register 80 2 80", "Hide"}, {}},
      {true, {"ReadSettings", "Shown"}, {u"Unable to read /bad/Settings.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failRead ? "read fails" : "read succeeds");
    FakeBackgroundPlatform p;
    p.settingsFile.content.HotKey1 = 2;
    p.settingsFile.content.HotKey2 = 80;
    p.settingsFile.failRead = c.failRead;
    TSettings settings;
    TForm_Background background(settings, p.Services());
    RecordingSteps steps(p.log);

    // The constructor alone makes the forms and runs every step below.
    ProgramForms forms(settings, background, steps);

    // The shell's steps come after the overlay's calls in the same fixed order whether or not the
    // read failed.
    std::vector<std::string> expected = c.background;
    for (const char* step : {"BackgroundCreated", "SettingsServices", "SettingsMade", "AboutOpener",
                             "AboutMade created", "FormsMade"})
      expected.push_back(step);
    EXPECT_EQ(p.log.calls, expected);
    EXPECT_EQ(steps.shown, c.shown);
    // The forms handed to SettingsMade and AboutMade are the very ones ProgramForms keeps and
    // returns.
    EXPECT_EQ(steps.settingsForm, &forms.SettingsForm());
    EXPECT_EQ(steps.aboutForm, &forms.AboutForm());
  }
}

}  // namespace
}  // namespace vorneka
