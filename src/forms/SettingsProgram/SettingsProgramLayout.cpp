// See SettingsProgramLayout.h. Rows in the form's declaration order, so
// every parent comes before its children.
#include "forms/SettingsProgram/SettingsProgramLayout.h"

#include <array>

namespace vorneka {

namespace {

using namespace layout;

// Font's defaults, used by the form and by every component except the two banner labels.
constexpr Font kTahoma{};
// White text for the heading over the banner: Label_NameProgram sits at y 8 and Label_Version at y
// 33, both inside Image2's 60-pixel height, and both carry kTransparent so the stretched banner
// shows behind them.
constexpr Font kTitle{u"Tahoma", 16, true, false, Colour::White};
constexpr Font kSubtitle{u"Tahoma", 11, false, false, Colour::White};

// Rows read as name, kind, parent name (empty for the form itself), bounds as left, top, width and
// height within the parent, text, font, colour, picture, anchors, a sequence number among siblings
// (-1 on the banner, its labels and the bevel), then flags; fields left off take Component's
// defaults. Button_Cancel ends at 591 + 75 = 666 across and 376 + 25 = 401 down, eight pixels
// inside the 674 x 409 client, and PageControl1 at 8 + 658 = 666 keeps that margin. The kChecked
// flags and Edit_HotKey's "P" become the form's first values at construction.
constexpr std::array kComponents = {
    Component{"Image2", Kind::Image, "", {0, 0, 674, 60}, u"", kTahoma, Colour::Default, Picture::Banner,
              akLeft | akTop | akRight, -1, kStretch},
    Component{"Image1", Kind::Image, "", {8, 5, 48, 48}, u"", kTahoma, Colour::Default, Picture::Program},
    Component{"Label_NameProgram", Kind::Label, "", {62, 8, 89, 19}, u"Настройки", kTitle, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kTransparent},
    Component{"Label_Version", Kind::Label, "", {62, 33, 388, 13},
              u"Здесь можно изменить основные настройки программы Ворнека.", kSubtitle, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kTransparent},
    Component{"PageControl1", Kind::PageControl, "", {8, 66, 658, 297}, u"", kTahoma, Colour::Default,
              Picture::None, kAnchorsAll, 0},
    Component{"TabSheet1", Kind::TabSheet, "PageControl1", {}, u"Основные настройки", kTahoma},
    Component{"Button_Save", Kind::Button, "", {510, 376, 75, 25}, u"ОК", kTahoma, Colour::Default, Picture::None,
              akRight | akBottom, 1, kDefault},
    Component{"Bevel1", Kind::Bevel, "", {0, 369, 674, 1}, u"", kTahoma, Colour::Default, Picture::None,
              akLeft | akRight | akBottom, -1, kRaised},
    Component{"Button_Cancel", Kind::Button, "", {591, 376, 75, 25}, u"Отмена", kTahoma, Colour::Default,
              Picture::None, akRight | akBottom, 2},
    Component{"TabSheet2", Kind::TabSheet, "PageControl1", {}, u"Параметры скриншота", kTahoma},
    Component{"GroupBox_HotKey", Kind::GroupBox, "TabSheet1", {3, 72, 228, 89},
              u" Горячая клавиша для снятия скриншота ", kTahoma, Colour::Default, Picture::None, kAnchorsDefault,
              2},
    Component{"Edit_HotKey", Kind::Edit, "GroupBox_HotKey", {125, 39, 41, 21}, u"P", kTahoma, Colour::Default,
              Picture::None, kAnchorsDefault, 3, kCentreText},
    Component{"RadioButton_Alt", Kind::RadioButton, "GroupBox_HotKey", {47, 18, 45, 17}, u"Alt", kTahoma,
              Colour::Default, Picture::None, kAnchorsDefault, 0},
    Component{"RadioButton_Ctrl", Kind::RadioButton, "GroupBox_HotKey", {47, 41, 45, 17}, u"Ctrl", kTahoma,
              Colour::Default, Picture::None, kAnchorsDefault, 1, kChecked},
    Component{"RadioButton_Shift", Kind::RadioButton, "GroupBox_HotKey", {47, 64, 45, 17}, u"Shift", kTahoma,
              Colour::Default, Picture::None, kAnchorsDefault, 2},
    Component{"GroupBox1", Kind::GroupBox, "TabSheet2", {3, 3, 642, 51}, u" Путь для сохранения скриншота ",
              kTahoma, Colour::Default, Picture::None, kAnchorsDefault, 0},
    Component{"Edit_SavePath", Kind::Edit, "GroupBox1", {10, 20, 595, 21}, u"", kTahoma, Colour::MenuBar,
              Picture::None, akLeft | akTop | akRight, 1, kReadOnly | kNoTabStop},
    Component{"Button_SelectSavePath", Kind::Button, "GroupBox1", {611, 21, 21, 19}, u"...", kTahoma,
              Colour::Default, Picture::None, akTop | akRight, 0},
    Component{"Label1", Kind::Label, "GroupBox_HotKey", {98, 42, 8, 13}, u"+", kTahoma},
    Component{"CheckBox_SaveFile", Kind::CheckBox, "TabSheet2", {3, 60, 300, 17}, u"Сохранять скриншот в файл",
              kTahoma, Colour::Default, Picture::None, kAnchorsDefault, 1},
    Component{"CheckBox_SaveClipboard", Kind::CheckBox, "TabSheet2", {3, 83, 300, 17},
              u"Сохранять скриншот в буфере обмена", kTahoma, Colour::Default, Picture::None, kAnchorsDefault, 2},
    Component{"CheckBox_AutoRun", Kind::CheckBox, "TabSheet1", {3, 3, 450, 17},
              u"Запускать Ворнека при старте системы (для текущего пользователя)", kTahoma, Colour::Default,
              Picture::None, kAnchorsDefault, 0},
    Component{"CheckBox_FormHint", Kind::CheckBox, "TabSheet1", {3, 26, 450, 17},
              u"Показывать подсказку при затемнении экрана", kTahoma, Colour::Default, Picture::None,
              kAnchorsDefault, 1},
    Component{"GroupBox_SaveFormat", Kind::GroupBox, "TabSheet2", {3, 106, 181, 47},
              u" Формат сохранения скриншота ", kTahoma, Colour::Default, Picture::None, kAnchorsDefault, 3},
    Component{"RadioButton_Jpg", Kind::RadioButton, "GroupBox_SaveFormat", {34, 20, 50, 17}, u"Jpeg", kTahoma,
              Colour::Default, Picture::None, kAnchorsDefault, 0, kChecked},
    Component{"RadioButton_Bmp", Kind::RadioButton, "GroupBox_SaveFormat", {98, 20, 50, 17}, u"Bmp", kTahoma,
              Colour::Default, Picture::None, kAnchorsDefault, 1},
    Component{"CheckBox_AllMonitors", Kind::CheckBox, "TabSheet2", {3, 159, 300, 17},
              u"Снимать на всех мониторах", kTahoma, Colour::Default, Picture::None, kAnchorsDefault, 4},
    Component{"CheckBox_ShowLine", Kind::CheckBox, "TabSheet1", {3, 49, 435, 17}, u"Показывать направляющие линии",
              kTahoma, Colour::Default, Picture::None, kAnchorsDefault, 3},
};

// Caption, client width and height, font and background colour, then the rows; Image2 and Bevel1
// are 674 wide to span the client, and the bevel at y 369 falls between the page control's bottom
// (66 + 297 = 363) and the buttons' top at 376.
constexpr Form kForm{u"Настройки", 674, 409, kTahoma, Colour::BtnFace, kComponents};

}  // namespace

// A reference to one constant object that lives for the whole run; the form's constructor and both
// binding copies walk its components on each call, so a row added here is bound wherever the form
// names it in CheckedNamed or EditNamed.
const layout::Form& SettingsProgramLayout() { return kForm; }

}  // namespace vorneka
