// The settings dialog: shows the settings record in its controls, filters
// the hot-key field to one Latin capital, and at OK stores the controls back,
// re-registers the capture hot key, updates the tray menu's shortcut text
// and writes or removes the start-with-system entry. It never writes the
// settings file; the overlay form does that at exit (and at session end).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/Background/Mouse.h"
#include "forms/SettingsProgram/DialogControls.h"
#include "ports/IDialogWindow.h"
#include "ports/IFolderBrowser.h"
#include "ports/IStartWithSystem.h"

namespace vorneka {

struct TSettings;
class TForm_Background;

// What the dialog needs from outside, alive as long as the form.
struct SettingsProgramServices {
  IDialogWindow& window;
  IStartWithSystem& startWithSystem;
  IFolderBrowser& folderBrowser;
  std::u16string exeName;     // the executable's full path
  char16_t separator = u'\\'; // appended to a chosen folder that lacks it
};

// The name of the start-with-system entry.
inline constexpr std::u16string_view kAutoRunName = u"ProgramVorneka";

// The folder picker's instruction.
inline constexpr std::u16string_view kSelectSavePathCaption =
    u"Выберите уже существующую или создайте новую папку для сохранения сделанных скриншотов:";

class TForm_SettingsProgram {
 public:
  // settings is the program's one record; background the overlay form,
  // whose capture hot key and menu shortcut OK renews.
  TForm_SettingsProgram(TSettings& settings, TForm_Background& background, SettingsProgramServices services);

  // ---- Controls with a value (the layout names them) ----------------------
  TPageControl PageControl1;  // 0 "Основные настройки", 1 "Параметры скриншота"
  TCheckBox CheckBox_AutoRun;
  TCheckBox CheckBox_FormHint;
  TCheckBox CheckBox_ShowLine;
  TRadioButton RadioButton_Alt;
  TRadioButton RadioButton_Ctrl;
  TRadioButton RadioButton_Shift;
  TEdit Edit_HotKey;
  TEdit Edit_SavePath;
  TCheckBox CheckBox_SaveFile;
  TCheckBox CheckBox_SaveClipboard;
  TRadioButton RadioButton_Jpg;
  TRadioButton RadioButton_Bmp;
  TCheckBox CheckBox_AllMonitors;

  // A check box's or radio button's value by its layout name, an edit's
  // text by its; nullptr for other names. For the shells' binding.
  bool* CheckedNamed(std::string_view name);
  TEdit* EditNamed(std::string_view name);

  // ---- Handlers --------------------------------------------------------------

  // Each time the dialog turns visible from hidden: the controls from Settings.
  void FormShow();
  // Key-down of the hot-key field: key is the virtual-key code, set to 0
  // when the key is swallowed. A letter key (65..90) makes the field that
  // letter with the caret after it; every other key is swallowed.
  void Edit_HotKeyKeyDown(std::uint16_t& key, TShiftState shift);
  // Key-press of the hot-key field: every character is swallowed (set to 0).
  void Edit_HotKeyKeyPress(char16_t& key);
  void Button_SelectSavePathClick();
  // OK. Throws vorneka::Error ("Failed to set data for 'ProgramVorneka'")
  // when the start-with-system entry cannot be written; the steps after it
  // are then not run and the dialog stays open.
  void Button_SaveClick();
  void Button_CancelClick();

  // Writes (flag) or removes the start-with-system entry nameParam for path.
  void AutoRun(bool flag, const std::u16string& nameParam, const std::u16string& path);

  // Hides the dialog.
  void Close();

 private:
  // Checks button and clears the other radio buttons of its group.
  void CheckRadio(TRadioButton& button);

  TSettings& settings_;
  TForm_Background& background_;
  SettingsProgramServices services_;
};

}  // namespace vorneka
