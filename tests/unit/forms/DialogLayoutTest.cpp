// The two dialogs' layout tables, held against the stated numbers, and the
// rules a shell relies on when it builds widgets from them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/TextCodec.h"
#include "forms/About/AboutLayout.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"

namespace vorneka {
namespace {

using namespace layout;

// One expected component: a parent of "" means the form itself, bounds are left, top, width and
// height, and a tab order of -1 means the component is not a tab stop.
struct Row {
  const char* name;
  Kind kind;
  const char* parent;
  Rect bounds;
  const char16_t* text;
  int tabOrder;
};

// The count check makes any extra component fail; rows are then looked up by name, so their order
// need not follow the table.
void ExpectRows(const Form& form, std::initializer_list<Row> rows) {
  EXPECT_EQ(form.components.size(), rows.size());
  for (const Row& r : rows) {
    const Component* c = form.Find(r.name);
    // ASSERT_NE stops ExpectRows at the first missing name, so null is never dereferenced.
    ASSERT_NE(c, nullptr) << r.name;
    EXPECT_EQ(c->kind, r.kind) << r.name;
    EXPECT_EQ(c->parent, r.parent) << r.name;
    EXPECT_EQ(c->bounds, r.bounds) << r.name;
    EXPECT_EQ(c->text, r.text) << r.name;
    EXPECT_EQ(c->tabOrder, r.tabOrder) << r.name;
  }
}

// Tab sheets have empty bounds because their area comes from the page control, and each parent
// numbers its own tab orders: in GroupBox1, Button_SelectSavePath is 0 and Edit_SavePath is 1.
TEST(SettingsProgramLayout, HoldsEveryComponentAtItsPlaceWithItsTextAndTabOrder) {
  const Form& f = SettingsProgramLayout();
  EXPECT_EQ(f.caption, u"Настройки");
  EXPECT_EQ(f.clientWidth, 674);
  EXPECT_EQ(f.clientHeight, 409);
  EXPECT_EQ(f.font, (Font{u"Tahoma", 11, false, false, Colour::WindowText}));
  EXPECT_EQ(f.colour, Colour::BtnFace);
  ExpectRows(f, {
      {"Image2", Kind::Image, "", {0, 0, 674, 60}, u"", -1},
      {"Image1", Kind::Image, "", {8, 5, 48, 48}, u"", -1},
      {"Label_NameProgram", Kind::Label, "", {62, 8, 89, 19}, u"Настройки", -1},
      {"Label_Version", Kind::Label, "", {62, 33, 388, 13},
       u"Здесь можно изменить основные настройки программы Ворнека.", -1},
      {"PageControl1", Kind::PageControl, "", {8, 66, 658, 297}, u"", 0},
      {"TabSheet1", Kind::TabSheet, "PageControl1", {}, u"Основные настройки", -1},
      {"CheckBox_AutoRun", Kind::CheckBox, "TabSheet1", {3, 3, 450, 17},
       u"Запускать Ворнека при старте системы (для текущего пользователя)", 0},
      {"CheckBox_FormHint", Kind::CheckBox, "TabSheet1", {3, 26, 450, 17},
       u"Показывать подсказку при затемнении экрана", 1},
      {"GroupBox_HotKey", Kind::GroupBox, "TabSheet1", {3, 72, 228, 89},
       u" Горячая клавиша для снятия скриншота ", 2},
      {"RadioButton_Alt", Kind::RadioButton, "GroupBox_HotKey", {47, 18, 45, 17}, u"Alt", 0},
      {"RadioButton_Ctrl", Kind::RadioButton, "GroupBox_HotKey", {47, 41, 45, 17}, u"Ctrl", 1},
      {"RadioButton_Shift", Kind::RadioButton, "GroupBox_HotKey", {47, 64, 45, 17}, u"Shift", 2},
      {"Label1", Kind::Label, "GroupBox_HotKey", {98, 42, 8, 13}, u"+", -1},
      {"Edit_HotKey", Kind::Edit, "GroupBox_HotKey", {125, 39, 41, 21}, u"P", 3},
      {"CheckBox_ShowLine", Kind::CheckBox, "TabSheet1", {3, 49, 435, 17}, u"Показывать направляющие линии", 3},
      {"TabSheet2", Kind::TabSheet, "PageControl1", {}, u"Параметры скриншота", -1},
      {"GroupBox1", Kind::GroupBox, "TabSheet2", {3, 3, 642, 51}, u" Путь для сохранения скриншота ", 0},
      {"Edit_SavePath", Kind::Edit, "GroupBox1", {10, 20, 595, 21}, u"", 1},
      {"Button_SelectSavePath", Kind::Button, "GroupBox1", {611, 21, 21, 19}, u"...", 0},
      {"CheckBox_SaveFile", Kind::CheckBox, "TabSheet2", {3, 60, 300, 17}, u"Сохранять скриншот в файл", 1},
      {"CheckBox_SaveClipboard", Kind::CheckBox, "TabSheet2", {3, 83, 300, 17},
       u"Сохранять скриншот в буфере обмена", 2},
      {"GroupBox_SaveFormat", Kind::GroupBox, "TabSheet2", {3, 106, 181, 47}, u" Формат сохранения скриншота ", 3},
      {"RadioButton_Jpg", Kind::RadioButton, "GroupBox_SaveFormat", {34, 20, 50, 17}, u"Jpeg", 0},
      {"RadioButton_Bmp", Kind::RadioButton, "GroupBox_SaveFormat", {98, 20, 50, 17}, u"Bmp", 1},
      {"CheckBox_AllMonitors", Kind::CheckBox, "TabSheet2", {3, 159, 300, 17}, u"Снимать на всех мониторах", 4},
      {"Bevel1", Kind::Bevel, "", {0, 369, 674, 1}, u"", -1},
      {"Button_Save", Kind::Button, "", {510, 376, 75, 25}, u"ОК", 1},
      {"Button_Cancel", Kind::Button, "", {591, 376, 75, 25}, u"Отмена", 2},
  });
  // "ОК" is the Cyrillic О and К, not Latin letters.
  EXPECT_EQ(f.Find("Button_Save")->text, std::u16string_view(u"\u041E\u041A"));
  // Flags are bits such as kChecked or kReadOnly; anchors are a mask of the ak edge bits.
  struct Look {
    const char* name;
    std::uint32_t flags;
    std::uint8_t anchors;
  };
  // Only these components have their flags and anchors checked; one radio button per group is
  // kChecked.
  const Look looks[] = {
      {"Image2", kStretch, akLeft | akTop | akRight},
      {"PageControl1", 0, kAnchorsAll},
      {"RadioButton_Ctrl", kChecked, kAnchorsDefault},
      {"RadioButton_Jpg", kChecked, kAnchorsDefault},
      {"Edit_HotKey", kCentreText, kAnchorsDefault},
      {"Edit_SavePath", kReadOnly | kNoTabStop, akLeft | akTop | akRight},
      {"Button_SelectSavePath", 0, akTop | akRight},
      {"Bevel1", kRaised, akLeft | akRight | akBottom},
      {"Button_Save", kDefault, akRight | akBottom},
      {"Button_Cancel", 0, akRight | akBottom},
      {"Label_NameProgram", kTransparent, kAnchorsDefault},
  };
  for (const Look& l : looks) {
    EXPECT_EQ(f.Find(l.name)->flags, l.flags) << l.name;
    EXPECT_EQ(f.Find(l.name)->anchors, l.anchors) << l.name;
  }
  // The path field uses a colour different from the dialog's default.
  EXPECT_EQ(f.Find("Edit_SavePath")->colour, Colour::MenuBar);
  EXPECT_EQ(f.Find("Label_NameProgram")->font, (Font{u"Tahoma", 16, true, false, Colour::White}));
  EXPECT_EQ(f.Find("Label_Version")->font, (Font{u"Tahoma", 11, false, false, Colour::White}));
  EXPECT_EQ(f.Find("Image2")->picture, Picture::Banner);
  EXPECT_EQ(f.Find("Image1")->picture, Picture::Program);
}

TEST(AboutLayout, HoldsEveryLabelAtItsPlaceWithItsFont) {
  const Form& f = AboutLayout();
  EXPECT_EQ(f.caption, u"О программе");
  EXPECT_EQ(f.clientWidth, 404);
  EXPECT_EQ(f.clientHeight, 163);
  // The link's text is taken from the form, so only its place and kind are checked here.
  const std::u16string_view link = f.Find("Label_HomePage")->text;
  ExpectRows(f, {
      {"Image1", Kind::Image, "", {0, 0, 404, 60}, u"", -1},
      {"Label_NameProgram", Kind::Label, "", {62, 8, 0, 0}, u"Ворнека", -1},
      {"Image_IconProgram", Kind::Image, "", {8, 5, 48, 48}, u"", -1},
      {"Label_Version", Kind::Label, "", {62, 33, 0, 0}, u"Версия: 1.1", -1},
      {"Label_Copiright", Kind::Label, "", {0, 123, 404, 13}, f.Find("Label_Copiright")->text.data(), -1},
      {"Label_NameAutor", Kind::Label, "", {22, 85, 0, 0}, u"Автор программы:", -1},
      {"Label_Autor", Kind::Label, "", {137, 85, 0, 0}, f.Find("Label_Autor")->text.data(), -1},
      {"Label_NameHomePage", Kind::Label, "", {8, 104, 0, 0}, u"Домашняя страница:", -1},
      {"Label_HomePage", Kind::Label, "", {137, 104, 0, 0}, link.data(), -1},
      {"Label_Caption", Kind::Label, "", {8, 66, 0, 0},
       u"Ворнека - программа для быстрого снятия скриншотов с экрана.", -1},
      {"Label_AllRightReserved", Kind::Label, "", {0, 142, 404, 13},
       f.Find("Label_AllRightReserved")->text.data(), -1},
  });
  // These labels are compared with themselves above, so checking that they are not empty is what
  // ensures they hold any text.
  for (const char* name : {"Label_Copiright", "Label_Autor", "Label_AllRightReserved"})
    EXPECT_FALSE(f.Find(name)->text.empty()) << name;
  for (const char* name : {"Label_Copiright", "Label_AllRightReserved"})
    EXPECT_TRUE(f.Find(name)->Has(kCentreText)) << name;
  EXPECT_EQ(f.Find("Label_NameProgram")->font, (Font{u"Tahoma", 16, true, false, Colour::White}));
  EXPECT_EQ(f.Find("Label_Version")->font.colour, Colour::White);
  EXPECT_TRUE(f.Find("Label_NameAutor")->font.bold);
  EXPECT_TRUE(f.Find("Label_NameHomePage")->font.bold);
  EXPECT_FALSE(f.Find("Label_HomePage")->font.bold);
  EXPECT_EQ(f.Find("Image1")->picture, Picture::Banner);
  EXPECT_TRUE(f.Find("Image1")->Has(kStretch));
  EXPECT_EQ(f.Find("Image_IconProgram")->picture, Picture::Program);
}

// What a shell needs to build the widgets in one pass: unique names, each
// parent before its children and a container, children inside their
// parent's box, and each parent's tab orders distinct.
TEST(DialogLayouts, CanBeBuiltInOnePassWithinTheirParents) {
  // Checks each form in table order, building up the components seen so far.
  for (const Form* f : {&SettingsProgramLayout(), &AboutLayout()}) {
    std::map<std::string_view, const Component*> seen;
    std::map<std::string_view, std::set<int>> tabOrders;
    for (const Component& c : f->components) {
      // A name seen twice would make Find return only one of the two components.
      EXPECT_FALSE(seen.count(c.name)) << c.name << " twice";
      // Top-level components are bounded by the client area, e.g. 674 by 409 for the settings
      // form.
      Rect parentBox{0, 0, f->clientWidth, f->clientHeight};
      if (!c.parent.empty()) {
        ASSERT_TRUE(seen.count(c.parent)) << c.name << " comes before its parent";
        const Component& parent = *seen[c.parent];
        // Only page controls, tab sheets and group boxes may hold children.
        const bool container = parent.kind == Kind::PageControl || parent.kind == Kind::TabSheet ||
                               parent.kind == Kind::GroupBox;
        EXPECT_TRUE(container) << c.name << " in " << parent.name;
        // Tab sheets sit only in page controls, and every child of a page control is a tab sheet.
        EXPECT_EQ(c.kind == Kind::TabSheet, parent.kind == Kind::PageControl) << c.name;
        // A page's area is the page control's less its tabs and frame.
        const Component& box = parent.kind == Kind::TabSheet ? *seen[parent.parent] : parent;
        parentBox = {0, 0, box.bounds.width, box.bounds.height};
      }
      // Tab sheets have no bounds of their own, and components flagged kAutoSize are not checked.
      if (c.kind != Kind::TabSheet && !c.Has(kAutoSize)) {
        EXPECT_LE(c.bounds.Right(), parentBox.width) << c.name;
        EXPECT_LE(c.bounds.Bottom(), parentBox.height) << c.name;
      }
      if (c.tabOrder >= 0) {
        // The key "" groups the top-level components, so PageControl1 (0), Button_Save (1) and
        // Button_Cancel (2) must differ; -1 entries are not checked.
        EXPECT_TRUE(tabOrders[c.parent].insert(c.tabOrder).second) << c.name;
      }
      // Recording a component only after its checks means it cannot count as its own parent.
      seen[c.name] = &c;
    }
  }
}

}  // namespace
}  // namespace vorneka
