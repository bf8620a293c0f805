// The entry point of vorneka.exe: refuses a second copy in the same logon,
// creates the program's windows and forms in their order, and runs the
// message loop until the main form closes. Exit code 0 both for a refused
// copy and for a normal end. No command line and no environment is read.
#include <windows.h>
#include <ole2.h>

#include "core/Settings.h"
#include "forms/App/ApplicationTitle.h"
#include "forms/App/SingleInstance.h"
#include "forms/Background/CaptureOutput.h"
#include "forms/About/AboutLayout.h"
#include "forms/About/TForm_About.h"
#include "forms/Background/TForm_Background.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "platform/win32/AboutDialog.h"
#include "platform/win32/ErrorBox.h"
#include "platform/win32/ExePath.h"
#include "platform/win32/FirstStartMark.h"
#include "platform/win32/GdiTextRenderer.h"
#include "platform/win32/IconFromImage.h"
#include "platform/win32/OverlayWindow.h"
#include "platform/win32/RegistryStartWithSystem.h"
#include "platform/win32/SettingsDialog.h"
#include "platform/win32/ShellAddressOpener.h"
#include "platform/win32/ShellFolderBrowser.h"
#include "platform/win32/UserFolders.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32HotKeys.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32ScreenGrab.h"
#include "platform/win32/Win32SettingsFile.h"
#include "platform/win32/Win32Timers.h"
#include "resources/Pictures.h"

namespace vorneka::win32 {
namespace {

// The tray's icon at the system's small-icon size from the program's
// resources (sharp at 125 to 200 %), else the 16-pixel tray picture;
// destroyed when the program ends.
class TrayIconPicture {
 public:
  static constexpr int kTrayIconResource = 2;
  TrayIconPicture() : icon_(LoadSmallIcon(GetModuleHandleW(nullptr), kTrayIconResource)) {
    if (!icon_) icon_ = IconFromImage(pictures::TrayPicture());
  }
  ~TrayIconPicture() {
    if (icon_) DestroyIcon(icon_);
  }
  TrayIconPicture(const TrayIconPicture&) = delete;
  TrayIconPicture& operator=(const TrayIconPicture&) = delete;
  HICON Get() const { return icon_; }

 private:
  HICON icon_;
};

void RunMessageLoop(Win32Application& application) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // The dialogs' keys (Tab, Enter, Esc, arrows) first.
    if (application.PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    // A handler's failure is caught inside the window procedure and shown
    // in the error box there (see Window), so the loop itself runs on.
    DispatchMessageW(&msg);
  }
}

// COM (and OLE) single-threaded on the user-interface thread for the
// program's life, as the shell's calls ask (ShellExecuteW for the About
// link, the folder browser).
class OleSession {
 public:
  OleSession() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleSession() {
    if (ok_) OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;

 private:
  bool ok_;
};

bool FileExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A settings file where this copy reads it: its own, or the prepared one
// it starts from.
bool SettingsFileExists(const SettingsPlace& place) {
  return FileExists(place.folder + u"Settings.ini") ||
         (!place.preparedFolder.empty() && FileExists(place.preparedFolder + u"Settings.ini"));
}

int RunProgram() {
  const OleSession ole;
  const std::u16string title = ApplicationTitle(ExePath());
  const ErrorBox errors(title);
  const TrayIconPicture trayPicture;

  Win32Application application(errors, title, trayPicture.Get());
  OverlayWindow overlay(errors, u"Ворнека");
  Win32Timers timers(overlay.Handle());
  Win32HotKeys hotKeys(overlay.Handle());
  Win32Screen screen;
  Win32Input input;
  // Beside vorneka.exe for a portable copy, else the user's folders.
  const SettingsPlace place = ChooseWindowsSettingsPlace(ExeFolder());
  Win32SettingsFile settingsFile(place);
  Win32ScreenGrab screenGrab;
  Win32Clipboard clipboard(application.Handle());
  Win32Clock clock;
  CaptureOutput capture(screenGrab, clipboard, clock, place.defaultSavePath, u'\\');
  GdiTextRenderer text;
  const BackgroundServices services{overlay, screen, hotKeys, input, timers, application, settingsFile,
                                    capture, text,   pictures::Hint()};

  // The three forms in their order: the overlay (the main form, hidden),
  // then the two dialogs, created hidden and owned by the application's
  // window: owned by the overlay, which is top-most, they would be top-most
  // too, above every other program and above the overlay itself.
  TForm_Background Form_Background(Settings, services);
  overlay.Attach(Form_Background, timers);
  application.Attach(Form_Background);
  // A copy's first start: no settings file yet (FormCreate reads it).
  const bool firstStart = !SettingsFileExists(place);
  try {
    Form_Background.FormCreate();
  } catch (...) {
    errors.ShowCurrentException();
  }
  // The new icon is hidden under the notification area's overflow: say
  // where it is and which keys take a picture, once per user.
  if (firstStart && !FirstStartNoticeGiven()) {
    application.ShowFirstStartNotice();
    NoteFirstStartNoticeGiven();
  }

  SettingsDialog settingsDialog(errors, application.Handle());
  RegistryStartWithSystem startWithSystem;
  // Owned by the settings dialog that opens it, so it stays above it.
  ShellFolderBrowser folderBrowser(settingsDialog.Handle());
  TForm_SettingsProgram Form_SettingsProgram(
      Settings, Form_Background,
      SettingsProgramServices{settingsDialog, startWithSystem, folderBrowser, ExePath(), u'\\'});
  settingsDialog.Attach(Form_SettingsProgram);

  AboutDialog aboutDialog(errors, application.Handle());
  ShellAddressOpener addressOpener(aboutDialog.Handle());
  TForm_About Form_About(addressOpener, std::u16string(HomePageAddress()));
  try {
    aboutDialog.Attach(Form_About);  // runs FormCreate
  } catch (...) {
    errors.ShowCurrentException();
  }
  application.AttachDialogs(settingsDialog, aboutDialog);

  RunMessageLoop(application);
  return 0;
}

}  // namespace
}  // namespace vorneka::win32

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace vorneka;
  // Every DLL loaded from here on (by the program or by the system on its
  // behalf) comes from System32, never from the executable's folder, where
  // a download folder may hold a planted copy. The static imports are all
  // DLLs the system itself takes from System32 (tests/e2e/windows checks).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Owned from here until the process ends; the system closes the handle
  // then, which lets the next copy start. A failed creation is not
  // reported: the program then runs without the guard.
  HANDLE instanceMutex = CreateMutexW(nullptr, TRUE, win32::Wide(kSingleInstanceName));
  if (instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    MessageBoxW(nullptr, win32::Wide(kSingleInstanceText), win32::Wide(kSingleInstanceCaption),
                MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return 0;
  }
  try {
    return win32::RunProgram();
  } catch (...) {
    // Start-up itself failed (no window could be made): say so, then end.
    win32::ErrorBox(ApplicationTitle(win32::ExePath())).ShowCurrentException();
    return 0;
  }
}
