// The rule that makes room for texts wider than the layout's boxes: which
// box grows, what moves along, when the parent and the dialog grow, and
// that nothing changes where every text fits.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "forms/Layout/FitToText.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"

namespace vorneka::layout {
namespace {

// A small dialog, 200 x 100: a group box with two check boxes in one
// column and a label beside the first, a button right of the box, two
// auto-sized labels on one row, a line across the dialog and a button held
// at the bottom right.
constexpr std::array kComponents = {
    Component{"Box", Kind::GroupBox, "", {10, 10, 100, 50}, u" Box ", {}, Colour::Default, Picture::None,
              kAnchorsDefault, 0},
    Component{"A", Kind::CheckBox, "Box", {10, 15, 30, 17}, u"A", {}, Colour::Default, Picture::None,
              kAnchorsDefault, 0},
    Component{"B", Kind::Label, "Box", {45, 17, 20, 13}, u"B", {}},
    Component{"C", Kind::CheckBox, "Box", {10, 35, 30, 17}, u"C", {}, Colour::Default, Picture::None,
              kAnchorsDefault, 1},
    Component{"Next", Kind::Button, "", {120, 10, 40, 20}, u"Next", {}, Colour::Default, Picture::None,
              kAnchorsDefault, 1},
    Component{"Line", Kind::Bevel, "", {0, 65, 200, 1}, u"", {}, Colour::Default, Picture::None, akLeft | akRight},
    Component{"Name", Kind::Label, "", {10, 75, 0, 0}, u"Name", {}, Colour::Default, Picture::None,
              kAnchorsDefault, -1, kAutoSize},
    Component{"Value", Kind::Label, "", {60, 75, 0, 0}, u"Value", {}, Colour::Default, Picture::None,
              kAnchorsDefault, -1, kAutoSize},
    Component{"Ok", Kind::Button, "", {150, 70, 40, 20}, u"OK", {}, Colour::Default, Picture::None,
              akRight | akBottom, 2},
};
constexpr Form kSmall{u"Small", 200, 100, {}, Colour::BtnFace, kComponents};

struct Case {
  const char* name;
  const Form& form;
  std::map<std::string, Need> needs;     // the rest need nothing
  std::map<std::string, Rect> changed;   // the rest keep the table's bounds
  int clientWidth;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The auto-sized labels' sizes where a case does not give them.
constexpr Need kName{30, 13}, kValue{35, 13};

class FitToTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(FitToTextCases, GrowsMovesAndKeeps) {
  const Case& c = GetParam();
  std::vector<Need> needs(c.form.components.size());
  std::vector<Rect> expected = TableBounds(c.form);
  for (std::size_t i = 0; i < needs.size(); ++i) {
    const Component& k = c.form.components[i];
    if (k.name == "Name") needs[i] = kName;
    if (k.name == "Value") needs[i] = kValue;
    if (const auto it = c.needs.find(std::string(k.name)); it != c.needs.end()) needs[i] = it->second;
    if (k.Has(kAutoSize)) expected[i] = {k.bounds.left, k.bounds.top, needs[i].width, needs[i].height};
    if (const auto it = c.changed.find(std::string(k.name)); it != c.changed.end()) expected[i] = it->second;
  }
  const Fitted fitted =
      FitToText(c.form, TableBounds(c.form), c.form.clientWidth, c.form.clientHeight, needs, FitMetrics{8, 6});
  for (std::size_t i = 0; i < needs.size(); ++i)
    EXPECT_EQ(fitted.bounds[i], expected[i]) << c.form.components[i].name;
  EXPECT_EQ(fitted.clientWidth, c.clientWidth);
  EXPECT_EQ(fitted.clientHeight, c.form.clientHeight);
}

// Needs within the boxes change nothing; a need is the whole width, so a
// control needing exactly its width stays.
INSTANTIATE_TEST_SUITE_P(
    Small, FitToTextCases,
    ::testing::Values(
        Case{"EveryTextFits", kSmall, {{"A", {30, 0}}, {"Box", {100, 0}}, {"Ok", {40, 0}}, {"Line", {200, 0}}}, {},
             200},
        // The label beside A moves by A's growth; C, level with A, stays.
        Case{"CheckBoxPushesItsRow", kSmall, {{"A", {36, 0}}}, {{"A", {10, 15, 36, 17}}, {"B", {51, 17, 20, 13}}},
             200},
        // B runs into the box's 10-pixel right margin: the box grows, the
        // button right of it moves to the 6-pixel gap after it, the dialog
        // grows by what the button then lacks of its margin, the OK button
        // and the line follow.
        Case{"LabelGrowsItsBoxAndTheDialog",
             kSmall,
             {{"B", {80, 0}}},
             {{"B", {45, 17, 80, 13}},
              {"Box", {10, 10, 135, 50}},
              {"Next", {151, 10, 40, 20}},
              {"Line", {0, 65, 201, 1}},
              {"Ok", {151, 70, 40, 20}}},
             201},
        // The box's caption: the same, with the box's own need.
        Case{"CaptionGrowsTheBox",
             kSmall,
             {{"Box", {150, 0}}},
             {{"Box", {10, 10, 150, 50}},
              {"Next", {166, 10, 40, 20}},
              {"Line", {0, 65, 216, 1}},
              {"Ok", {166, 70, 40, 20}}},
             216},
        // An auto-sized label running into the next one on its row pushes it
        // to the label gap after its text.
        Case{"AutoSizedLabelPushesItsNeighbour",
             kSmall,
             {{"Name", {60, 13}}},
             {{"Name", {10, 75, 60, 13}}, {"Value", {76, 75, 35, 13}}},
             200},
        // A button held on the right grows to its left; the dialog keeps its
        // size.
        Case{"RightHeldButtonGrowsLeft", kSmall, {{"Ok", {50, 0}}}, {{"Ok", {140, 70, 50, 20}}}, 200},
        // A control stretched across the dialog widens the dialog.
        Case{"StretchedControlWidensTheDialog",
             kSmall,
             {{"Line", {230, 0}}},
             {{"Line", {0, 65, 230, 1}}, {"Ok", {180, 70, 40, 20}}},
             230}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The settings dialog: a group box's caption grows only the box; a check box
// wider than its page grows the page control (keeping the page's 3-pixel
// margin right of it) and with it the dialog, whose banner, line and
// buttons follow its right edge.
INSTANTIATE_TEST_SUITE_P(
    Settings, FitToTextCases,
    ::testing::Values(
        Case{"TahomaWidthsChangeNothing",
             SettingsProgramLayout(),
             {{"GroupBox_HotKey", {226, 0}}, {"GroupBox_SaveFormat", {175, 0}}, {"RadioButton_Shift", {44, 0}}},
             {},
             674},
        Case{"HotKeyCaption",
             SettingsProgramLayout(),
             {{"GroupBox_HotKey", {250, 0}}, {"GroupBox_SaveFormat", {193, 0}}},
             {{"GroupBox_HotKey", {3, 72, 250, 89}}, {"GroupBox_SaveFormat", {3, 106, 193, 47}}},
             674},
        // Ctrl's growth pushes "+" (6 pixels after it), and "+" the key's
        // field; Alt and Shift, level with Ctrl, stay since Ctrl did not move.
        // A smaller growth moves "+" only: the field is still clear of it.
        Case{"CtrlPushesTheKeyField",
             SettingsProgramLayout(),
             {{"RadioButton_Ctrl", {70, 0}}},
             {{"RadioButton_Ctrl", {47, 41, 70, 17}}, {"Label1", {123, 42, 8, 13}}, {"Edit_HotKey", {137, 39, 41, 21}}},
             674},
        Case{"CtrlPushesThePlusOnly",
             SettingsProgramLayout(),
             {{"RadioButton_Ctrl", {55, 0}}},
             {{"RadioButton_Ctrl", {47, 41, 55, 17}}, {"Label1", {108, 42, 8, 13}}},
             674},
        // Shift's row holds nothing else: only Shift widens.
        Case{"ShiftMovesNothing",
             SettingsProgramLayout(),
             {{"RadioButton_Shift", {55, 0}}},
             {{"RadioButton_Shift", {47, 64, 55, 17}}},
             674},
        Case{"WideCheckBoxWidensTheDialog",
             SettingsProgramLayout(),
             {{"CheckBox_AutoRun", {660, 0}}},
             {{"CheckBox_AutoRun", {3, 3, 660, 17}},
              {"PageControl1", {8, 66, 674, 297}},
              {"Image2", {0, 0, 690, 60}},
              {"Bevel1", {0, 369, 690, 1}},
              {"Button_Save", {526, 376, 75, 25}},
              {"Button_Cancel", {607, 376, 75, 25}}},
             690}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorneka::layout
