// See ProgramUnderTest.h.
#include "ProgramUnderTest.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "Desktop.h"

namespace e2e {

// Absolute Unix paths get "Z:" in front and every slash becomes a backslash, so "/tmp/a" gives
// "Z:\tmp\a" and "C:/x" gives "C:\x". Each byte becomes one wide character.
std::wstring ToWindowsPath(const std::string& path) {
  std::wstring out = path.empty() || path[0] != '/' ? L"" : L"Z:";
  for (char c : path) out += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
  return out;
}

void MakeEmptyFolder(const std::wstring& path) {
  // SHFileOperation wants a double-null-terminated list.
  std::wstring from = path + L'\0';
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  // Errors, including nothing being there to delete, are not checked. The next call creates the
  // folder along with any missing parent folders.
  SHFileOperationW(&op);
  SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
}

namespace {
constexpr wchar_t kProgramKey[] = L"Software\\Vorneka";
constexpr wchar_t kNoticeValue[] = L"FirstStartNoticeGiven";
}  // namespace

void SetFirstStartNoticeGiven(bool given) {
  // Setting writes DWORD 1, and clearing deletes the value.
  if (given) {
    const DWORD one = 1;
    RegSetKeyValueW(HKEY_CURRENT_USER, kProgramKey, kNoticeValue, REG_DWORD, &one, sizeof one);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kProgramKey, kNoticeValue);
  }
}

bool FirstStartNoticeGivenMark() {
  DWORD given = 0, size = sizeof given;
  // True only when the value exists, is a DWORD, and equals 1.
  return RegGetValueW(HKEY_CURRENT_USER, kProgramKey, kNoticeValue, RRF_RT_REG_DWORD, nullptr, &given, &size) ==
             ERROR_SUCCESS &&
         given == 1;
}

ProgramUnderTest::ProgramUnderTest(const std::wstring& exePath, const std::wstring& arguments) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The executable's path is quoted so that spaces in it do not split the command line.
  std::wstring commandLine = L"\"" + exePath + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  // Started from another working folder: the program must find its settings
  // beside its executable, not in the current folder.
  if (CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    // The thread handle is not needed. The process handle is kept until the destructor.
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
  }
}

ProgramUnderTest::~ProgramUnderTest() {
  if (!process_) return;
  // Ends the process with exit code 1 and waits up to 10 s for it before the handle is closed.
  if (Running()) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 10000);
  }
  CloseHandle(process_);
}

// WAIT_TIMEOUT with a zero wait means the process handle is not yet signalled.
bool ProgramUnderTest::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool ProgramUnderTest::WaitReady(DWORD timeoutMs) const {
  // WaitForInputIdle returns 0 once the process waits for input, and returns a nonzero value on
  // timeout or failure.
  return process_ && WaitForInputIdle(process_, timeoutMs) == 0;
}

bool ProgramUnderTest::WaitExit(DWORD timeoutMs, DWORD& code) const {
  // Returns false, leaving code untouched, when there is no process or the wait times out.
  if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(process_, &code);
  return true;
}

HWND ProgramUnderTest::Overlay() const {
  // The first window of the process that has both the layered and the top-most extended style.
  for (HWND w : WindowsOf(pid_)) {
    const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    if ((ex & WS_EX_LAYERED) && (ex & WS_EX_TOPMOST)) return w;
  }
  return nullptr;
}

bool ProgramUnderTest::OverlayShown() const {
  HWND overlay = Overlay();
  // A minimised overlay counts as not shown.
  return overlay && IsWindowVisible(overlay) && !IsIconic(overlay);
}

BYTE ProgramUnderTest::OverlayAlpha() const {
  BYTE alpha = 0;
  DWORD flags = 0;
  // Alpha stays 0 when there is no overlay or the call fails.
  if (HWND overlay = Overlay()) GetLayeredWindowAttributes(overlay, nullptr, &alpha, &flags);
  return alpha;
}

}  // namespace e2e
