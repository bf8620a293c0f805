// vorneka.exe as the tests run it: copied into a folder of the test's own
// (so Settings.ini and the default save folder are the test's), started as a
// user starts it, watched through its windows, and ended by the test or
// killed when a test fails half-way.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// A Unix path as Wine's Z: drive shows it; a Windows path unchanged.
std::wstring ToWindowsPath(const std::string& path);

// An empty folder at path (an existing one is emptied first).
void MakeEmptyFolder(const std::wstring& path);

// The program's per-user mark of its first start's notice (under
// HKEY_CURRENT_USER\Software\Vorneka): set, a start without a settings file
// shows no notice, whose balloon could cover the tray icon the tests click.
void SetFirstStartNoticeGiven(bool given);
bool FirstStartNoticeGivenMark();

class ProgramUnderTest {
 public:
  // arguments: the command line after the program's name.
  explicit ProgramUnderTest(const std::wstring& exePath, const std::wstring& arguments = L"");
  ~ProgramUnderTest();  // kills the process if it still runs
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  bool Started() const { return process_ != nullptr; }
  DWORD Pid() const { return pid_; }
  bool Running() const;
  // Waits until the program waits for input in its message loop.
  bool WaitReady(DWORD timeoutMs) const;
  // Waits for the process to end; its exit code in code.
  bool WaitExit(DWORD timeoutMs, DWORD& code) const;

  // The overlay: the program's layered, top-most window.
  HWND Overlay() const;
  bool OverlayShown() const;
  BYTE OverlayAlpha() const;

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

}  // namespace e2e
