// The fixture of the dialogs' end-to-end cases (DialogsTest.cpp): the
// program started from a folder of the test's own, the tray menu's items,
// the dialogs' windows and controls, and the layout check for the
// display's DPI.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "PatternWindow.h"
#include "ProgramUnderTest.h"
#include "forms/Layout/DialogLayout.h"

namespace e2e {

// The program under test and a folder the tests may fill (from the
// driver's command line).
extern std::wstring g_program;
extern std::wstring g_work;

class DialogRun : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Start();
  // Opens the tray menu with the icon's right button and clicks item
  // (0 "Сделать скриншот", 1 "Настройки", 2 "О программе", 3 "Выход").
  void ChooseFromTrayMenu(int item);
  void ExitFromTrayMenu();
  // The tray menu's first item shows shortcut ("Ctrl+P").
  void ExpectTrayMenuShortcut(const std::wstring& shortcut);
  // The program's visible dialog with caption, or nullptr after a while.
  HWND WaitDialog(const wchar_t* caption);
  // The window of the layout component called name.
  static HWND Control(HWND dialog, const vorneka::layout::Form& form, std::string_view name);
  // The program's error box (captioned with its title), or nullptr.
  HWND WaitErrorBox();
  static std::wstring BoxText(HWND box, HWND* ok);
  void ExpectLaidOut(HWND dialog, const vorneka::layout::Form& form);
  // The dialog's pixels as a BMP file beside the program.
  void SavePicture(HWND dialog, const wchar_t* name);

  std::wstring folder_;
  std::wstring exe_;
  int dpi_ = 96;
  std::unique_ptr<PatternWindow> pattern_;
  std::unique_ptr<ProgramUnderTest> program_;
};

}  // namespace e2e
