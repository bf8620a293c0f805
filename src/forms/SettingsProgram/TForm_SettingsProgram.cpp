// See TForm_SettingsProgram.h.
#include "forms/SettingsProgram/TForm_SettingsProgram.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "core/HotKey.h"
#include "core/Settings.h"
#include "forms/Background/TForm_Background.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"

namespace vorneka {

namespace {
constexpr std::uint16_t kFirstLetterKey = 65;  // A
constexpr std::uint16_t kLastLetterKey = 90;   // Z
}  // namespace

TForm_SettingsProgram::TForm_SettingsProgram(TSettings& settings, TForm_Background& background,
                                             SettingsProgramServices services)
    : settings_(settings), background_(background), services_(std::move(services)) {
  // The controls' values as the layout gives them ("Ctrl", "Jpeg", "P").
  for (const layout::Component& c : SettingsProgramLayout().components) {
    if (bool* checked = CheckedNamed(c.name)) *checked = c.Has(layout::kChecked);
    if (TEdit* edit = EditNamed(c.name)) edit->Text = std::u16string(c.text);
  }
}

bool* TForm_SettingsProgram::CheckedNamed(std::string_view name) {
  const std::pair<std::string_view, bool*> controls[] = {
      {"CheckBox_AutoRun", &CheckBox_AutoRun.Checked},
      {"CheckBox_FormHint", &CheckBox_FormHint.Checked},
      {"CheckBox_ShowLine", &CheckBox_ShowLine.Checked},
      {"RadioButton_Alt", &RadioButton_Alt.Checked},
      {"RadioButton_Ctrl", &RadioButton_Ctrl.Checked},
      {"RadioButton_Shift", &RadioButton_Shift.Checked},
      {"CheckBox_SaveFile", &CheckBox_SaveFile.Checked},
      {"CheckBox_SaveClipboard", &CheckBox_SaveClipboard.Checked},
      {"RadioButton_Jpg", &RadioButton_Jpg.Checked},
      {"RadioButton_Bmp", &RadioButton_Bmp.Checked},
      {"CheckBox_AllMonitors", &CheckBox_AllMonitors.Checked},
  };
  for (const auto& [n, value] : controls)
    if (n == name) return value;
  return nullptr;
}

TEdit* TForm_SettingsProgram::EditNamed(std::string_view name) {
  if (name == "Edit_HotKey") return &Edit_HotKey;
  if (name == "Edit_SavePath") return &Edit_SavePath;
  return nullptr;
}

void TForm_SettingsProgram::CheckRadio(TRadioButton& button) {
  // The two groups: the modifier's buttons and the format's.
  const std::array<std::vector<TRadioButton*>, 2> groups = {{
      {&RadioButton_Alt, &RadioButton_Ctrl, &RadioButton_Shift},
      {&RadioButton_Jpg, &RadioButton_Bmp},
  }};
  for (const auto& group : groups) {
    if (std::find(group.begin(), group.end(), &button) == group.end()) continue;
    for (TRadioButton* r : group) r->Checked = r == &button;
  }
}

void TForm_SettingsProgram::FormShow() {
  PageControl1.ActivePageIndex = 0;
  switch (RadioForHotKey1(settings_.HotKey1)) {
    case ModifierRadio::Alt:
      CheckRadio(RadioButton_Alt);
      break;
    case ModifierRadio::Ctrl:
      CheckRadio(RadioButton_Ctrl);
      break;
    case ModifierRadio::Shift:
      CheckRadio(RadioButton_Shift);
      break;
    case ModifierRadio::None:
      break;  // the previous choice stays
  }
  // HotKey2 0 shows no letter; any other code its one character.
  const char16_t key = char16_t(settings_.HotKey2 & 0xFFFF);
  Edit_HotKey.Text = key == 0 ? std::u16string() : std::u16string(1, key);
  CheckBox_SaveFile.Checked = settings_.SaveFile;
  CheckBox_SaveClipboard.Checked = settings_.SaveClipBoard;
  CheckBox_FormHint.Checked = settings_.FormHint;
  Edit_SavePath.Text = settings_.SavePath;
  CheckBox_AutoRun.Checked = settings_.AutoRun;
  CheckBox_ShowLine.Checked = settings_.ShowLine;
  CheckBox_AllMonitors.Checked = settings_.AllMonitors;
  if (settings_.SaveFormat == 1)
    CheckRadio(RadioButton_Jpg);
  else if (settings_.SaveFormat == 2)
    CheckRadio(RadioButton_Bmp);
}

void TForm_SettingsProgram::Edit_HotKeyKeyDown(std::uint16_t& key, TShiftState) {
  if (key >= kFirstLetterKey && key <= kLastLetterKey) {
    Edit_HotKey.Text = std::u16string(1, char16_t(key));
    Edit_HotKey.SelStart = int(Edit_HotKey.Text.size());  // the caret after the letter
  } else {
    key = 0;
  }
}

void TForm_SettingsProgram::Edit_HotKeyKeyPress(char16_t& key) { key = 0; }

void TForm_SettingsProgram::Button_SelectSavePathClick() {
  std::u16string directory;
  services_.folderBrowser.BrowseForSaveFolder(std::u16string(kSelectSavePathCaption), u"", directory, false, false,
                                              true);
  if (directory.empty()) return;  // cancelled
  if (directory.back() != services_.separator) directory += services_.separator;
  Edit_SavePath.Text = directory;
}

void TForm_SettingsProgram::Button_SaveClick() {
  // The old capture hot key, under the identifier it was registered with
  // (its key code, which OK may change below).
  background_.UnregHotKeyMakeScreen();
  // An emptied field keeps the old key and modifier, so OK never registers
  // nothing.
  if (!Edit_HotKey.Text.empty()) {
    settings_.HotKey1 = HotKey1FromRadios(RadioButton_Alt.Checked, RadioButton_Ctrl.Checked);
    settings_.HotKey2 = Edit_HotKey.Text.front();
  }
  settings_.SaveFile = CheckBox_SaveFile.Checked;
  settings_.SaveClipBoard = CheckBox_SaveClipboard.Checked;
  settings_.FormHint = CheckBox_FormHint.Checked;
  settings_.SavePath = Edit_SavePath.Text;
  settings_.AutoRun = CheckBox_AutoRun.Checked;
  settings_.ShowLine = CheckBox_ShowLine.Checked;
  settings_.AllMonitors = CheckBox_AllMonitors.Checked;
  settings_.SaveFormat = RadioButton_Jpg.Checked ? 1 : 2;
  // The logon entry is written or removed at every OK, not only when the
  // box changed; a failure ends OK here, before the hot key is taken.
  if (settings_.AutoRun)
    AutoRun(true, std::u16string(kAutoRunName), services_.exeName);
  else
    AutoRun(false, std::u16string(kAutoRunName), u"");
  // The new hot key is registered and shown in the tray menu only once
  // everything else is stored.
  background_.RegHotKeyMakeScreen();
  background_.SetMakeScreenshotShortCut();
  Close();
}

void TForm_SettingsProgram::Button_CancelClick() { Close(); }

void TForm_SettingsProgram::AutoRun(bool flag, const std::u16string& nameParam, const std::u16string& path) {
  if (!flag) {
    services_.startWithSystem.Remove(nameParam);
    return;
  }
  if (!services_.startWithSystem.Write(nameParam, path)) throw Error(u"Failed to set data for '" + nameParam + u"'");
}

void TForm_SettingsProgram::Close() { services_.window.Close(); }

}  // namespace vorneka
