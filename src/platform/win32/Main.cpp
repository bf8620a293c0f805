// The entry point of vorneka.exe: reads the command line, refuses a second
// copy in the same logon (or hands it --capture), creates the program's
// windows and forms in their order, and runs the message loop until the main
// form closes. Exit code 0 for a normal end, a refused copy, --help,
// --version and a --capture handed over; 1 when no running copy took the
// --capture; 2 for a command line not understood. No environment is read.
//
// The program has no console, so --help, --version and a mistyped option
// are answered in a message box rather than printed.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/TextCodec.h"
#include "forms/App/CommandLine.h"
#include "forms/App/ApplicationTitle.h"
#include "forms/App/SingleInstance.h"
#include "forms/Background/CaptureOutput.h"
#include "forms/App/ProgramForms.h"
#include "forms/Background/TForm_Background.h"
#include "platform/win32/AboutDialog.h"
#include "platform/win32/CaptureCommand.h"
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

// The tray's picture from the program's resources at the small-icon size of
// the host's display as it is now (sharp at 125 to 200 %, also after the
// scale changed while the program ran), else the 16-pixel tray picture.
HICON LoadTrayIcon(HWND host) {
  constexpr int kTrayIconResource = 2;
  HICON icon = LoadSmallIconFor(GetModuleHandleW(nullptr), kTrayIconResource, host);
  return icon ? icon : IconFromImage(pictures::TrayPicture());
}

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

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (list == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(FromWide(list[i], wcslen(list[i]))));
  LocalFree(list);
  return arguments;
}

// --help, --version or a command line not understood, answered in a box:
// the exit status; -1 for a command that starts or reaches the program.
int AnswerCommandLine(const Command& command) {
  const std::optional<CommandAnswer> answer = AnswerWithoutRunning(command);
  if (!answer) return -1;
  const std::string text = answer->fault ? answer->lead + "\n\n" + answer->text : answer->text;
  MessageBoxW(nullptr, Wide(FromUtf8(text)), Wide(ApplicationTitle(ExePath())),
              MB_OK | (answer->fault ? MB_ICONWARNING : MB_ICONINFORMATION));
  return answer->exitStatus;
}

// The request a start with action hands to the running copy; none for a
// plain start.
std::optional<CopyRequest> RequestFor(CommandAction action) {
  switch (action) {
    case CommandAction::kCapture:
      return CopyRequest::kCapture;
    case CommandAction::kSettings:
      return CopyRequest::kSettings;
    case CommandAction::kAbout:
      return CopyRequest::kAbout;
    case CommandAction::kQuit:
      return CopyRequest::kQuit;
    default:
      return std::nullopt;
  }
}

// The Windows side of making the forms: the dialogs' windows, created
// hidden and owned by the application's window (owned by the overlay, which
// is top-most, they would be top-most too, above every other program and
// above the overlay itself), each made just before its form.
class FormSteps final : public IFormSteps {
 public:
  FormSteps(const ErrorBox& errors, Win32Application& application, bool firstStart)
      : errors_(errors), application_(application), firstStart_(firstStart) {}

  void Guarded(const std::function<void()>& handler) override {
    try {
      handler();
    } catch (...) {
      errors_.ShowCurrentException();
    }
  }

  void BackgroundCreated() override {
    // The new icon is hidden under the notification area's overflow: say
    // where it is and which keys take a picture, once per user.
    if (firstStart_ && !FirstStartNoticeGiven()) {
      application_.ShowFirstStartNotice();
      NoteFirstStartNoticeGiven();
    }
  }

  SettingsProgramServices SettingsServices() override {
    settingsDialog_.emplace(errors_, application_.Handle());
    // Owned by the settings dialog that opens it, so it stays above it.
    folderBrowser_.emplace(settingsDialog_->Handle());
    return SettingsProgramServices{*settingsDialog_, startWithSystem_, *folderBrowser_, ExePath(), u'\\'};
  }

  void SettingsMade(TForm_SettingsProgram& form) override { settingsDialog_->Attach(form); }

  IAddressOpener& AboutOpener() override {
    aboutDialog_.emplace(errors_, application_.Handle());
    addressOpener_.emplace(aboutDialog_->Handle());
    return *addressOpener_;
  }

  void AboutMade(TForm_About& form) override { aboutDialog_->Attach(form); }

  void FormsMade() override { application_.AttachDialogs(*settingsDialog_, *aboutDialog_); }

 private:
  const ErrorBox& errors_;
  Win32Application& application_;
  const bool firstStart_;
  std::optional<SettingsDialog> settingsDialog_;
  RegistryStartWithSystem startWithSystem_;
  std::optional<ShellFolderBrowser> folderBrowser_;
  std::optional<AboutDialog> aboutDialog_;
  std::optional<ShellAddressOpener> addressOpener_;
};

int RunProgram(std::optional<CopyRequest> atStart) {
  const OleSession ole;
  const std::u16string title = ApplicationTitle(ExePath());
  const ErrorBox errors(title);
  Win32Application application(errors, title, &LoadTrayIcon);
  OverlayWindow overlay(errors, u"Ворнека");
  Win32Timers timers(overlay.Handle());
  Win32HotKeys hotKeys(overlay.Handle());
  Win32Screen screen;
  Win32Input input(screen);
  // Beside vorneka.exe for a portable copy, else the user's folders.
  const SettingsPlace place = ChooseWindowsSettingsPlace(ExeFolder());
  Win32SettingsFile settingsFile(place);
  Win32ScreenGrab screenGrab(screen);
  Win32Clipboard clipboard(application.Handle());
  Win32Clock clock;
  CaptureOutput capture(screenGrab, clipboard, clock, place.defaultSavePath, u'\\');
  GdiTextRenderer text;
  const BackgroundServices services{overlay, screen, hotKeys, input, timers, application, settingsFile,
                                    capture, text,   pictures::Hint()};

  // The overlay's form (the main form, hidden) with its window and tray,
  // then the forms in the program's order (ProgramForms).
  TForm_Background Form_Background(Settings, services);
  overlay.Attach(Form_Background, timers, screen);
  application.Attach(Form_Background);
  // A copy's first start: no settings file yet (FormCreate reads it).
  FormSteps steps(errors, application, !SettingsFileExists(place));
  const ProgramForms forms(Settings, Form_Background, steps);

  // Armed (a dialog opened) from the loop, through the window procedure's
  // error guard, as a request handed over by a later copy is.
  if (atStart) PostMessageW(overlay.Handle(), CaptureMessage(), WPARAM(*atStart), 0);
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
  const Command command = ReadCommandLine(win32::CommandLineArguments());
  if (const int status = win32::AnswerCommandLine(command); status >= 0) return status;
  const std::optional<win32::CopyRequest> request = win32::RequestFor(command.action);
  // Owned from here until the process ends; the system closes the handle
  // then, which lets the next copy start. A failed creation is not
  // reported: the program then runs without the guard.
  HANDLE instanceMutex = CreateMutexW(nullptr, TRUE, win32::Wide(kSingleInstanceName));
  if (instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (request) {
      if (win32::AskRunningCopy(*request)) return 0;
      MessageBoxW(nullptr, L"The running copy did not take the request.",
                  win32::Wide(ApplicationTitle(win32::ExePath())), MB_OK | MB_ICONWARNING);
      return 1;
    }
    MessageBoxW(nullptr, win32::Wide(kSingleInstanceText), win32::Wide(kSingleInstanceCaption),
                MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return 0;
  }
  // Nothing runs to be ended: no copy is started.
  if (request == win32::CopyRequest::kQuit) return 0;
  try {
    return win32::RunProgram(request);
  } catch (...) {
    // Start-up itself failed (no window could be made): say so, then end.
    win32::ErrorBox(ApplicationTitle(win32::ExePath())).ShowCurrentException();
    return 0;
  }
}
