// A long run of the Windows build under Wine, played as a user plays it (hot
// keys through SendInput, the mouse through xdotool, as the end-to-end tests
// do), to show that nothing the program holds grows with use. The cycles
// are mixed, in turn: Esc after arming, a small capture, a capture of the
// whole screen whose clipboard bitmap is read back, a small capture read
// back from the clipboard, another small capture. Each capture writes a
// file (decoded, then removed) and fills the clipboard.
// Every 10 cycles, always after an Esc cycle and with the overlay hidden, it
// reads from outside the process: working set and private bytes
// (GetProcessMemoryInfo), kernel handles (GetProcessHandleCount, or the
// system's handle table where that gives 0), GDI and USER objects
// (GetGuiResources; where Wine's is a stub, GDI objects are counted in the
// program's GDI handle table and USER objects are not counted) and the
// program's windows (top-level, child and message-only). What Wine does not
// give is said plainly, not printed as a figure. At the end it prints the
// change of each from cycle 10 to the last and whether it stayed flat.
// Nothing here is a test; scripts/bench --wine runs it, or
//   scripts/wine-measure build/windows bench/windows/soak_wine.exe [cycles] [jpeg|bmp]
//
//   soak_wine.exe <vorneka.exe> <work folder> [cycles >= 20] [jpeg|bmp]
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Pixels.h"
#include "ProgramUnderTest.h"
#include "Wait.h"

namespace {

using namespace e2e;
using Figures = std::map<std::string, long long>;

struct StepFailed {
  std::string what;
};

void Require(bool ok, const char* what) {
  if (!ok) throw StepFailed{what};
}

int Width() { return GetSystemMetrics(SM_CXSCREEN); }
int Height() { return GetSystemMetrics(SM_CYSCREEN); }

bool GreyAt(int x, int y) {
  const COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
  return ScreenPixel(x, y) == MakeRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

const std::uint32_t kRed = MakeRgb(255, 0, 0);

// The one closed file in folder matching pattern, or an empty path.
std::wstring OnlyClosedFile(const std::wstring& folder, const std::wstring& pattern) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  const bool more = FindNextFileW(search, &found) != FALSE;
  FindClose(search);
  if (more) return {};
  const std::wstring path = folder + L"\\" + found.cFileName;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};  // still being written
  CloseHandle(f);
  return path;
}

class Soak {
 public:
  Soak(ProgramUnderTest& program, std::wstring folder, bool jpeg)
      : program_(program), folder_(std::move(folder)), jpeg_(jpeg) {}

  void Cycle(int cycle) {
    Arm();
    switch (cycle % 5) {
      case 0:
        Tap(VK_ESCAPE);
        Require(WaitUntil([&] { return !program_.OverlayShown() && !GreyAt(Width() - 20, Height() - 20) &&
                                       HotKeyFree(0, VK_ESCAPE); }),
                "Esc does not hide the overlay");
        return;
      case 2:
        SelectWholeScreen();
        Confirm(0, 0);
        Require(WaitUntil([] { return ClipboardBitmap().width > 0; }), "no bitmap on the clipboard");
        return;
      case 3:
        SelectSmall();
        Confirm(199, 99);
        Require(WaitUntil([] {
                  const Pixels clip = ClipboardBitmap();
                  return clip.width == 199 && clip.height == 99;
                }),
                "the clipboard's bitmap is not the selection");
        return;
      default:
        SelectSmall();
        Confirm(199, 99);
        return;
    }
  }

 private:
  void Arm() {
    Chord(VK_CONTROL, 'P');
    Require(WaitUntil([&] {
              return program_.OverlayShown() && program_.OverlayAlpha() == 150 && GreyAt(Width() - 20, Height() - 20);
            }),
            "the overlay does not come up");
  }

  // The press hides the hint picture: the program has read the cursor.
  void Press(int x, int y) {
    const int hintLeft = (Width() - 587) / 2 + 10, hintMiddle = (Height() - 293) / 2 + 146;
    Require(MoveMouse(x, y) && LeftButton(true) && WaitUntil([&] { return GreyAt(hintLeft, hintMiddle); }),
            "the press does not hide the hint");
  }

  // From (100, 100) to (300, 200), a 199 x 99 picture. The release shows
  // nothing by itself; Ctrl then shows the eraser marker beside the cursor,
  // which the program draws only once the selection is made, so Enter
  // cannot overtake the release.
  void SelectSmall() {
    Press(100, 100);
    Require(MoveMouse(300, 200) && LeftButton(false), "xdotool cannot be started");
    Require(WaitUntil([] { return ScreenPixel(100, 100) == kRed && ScreenPixel(300, 200) == kRed; }),
            "no selection frame");
    const auto marker = [] {
      return ScreenPixel(288, 200) == MakeRgb(255, 255, 255) && ScreenPixel(289, 200) == MakeRgb(0, 0, 0);
    };
    bool shown = false;
    // A late pointer event can put the X server's modifiers over Ctrl (see
    // Desktop.h); a user would press it again.
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      Key(VK_CONTROL, true);
      shown = WaitUntil(marker, 3000);
      Key(VK_CONTROL, false);
    }
    Require(shown && WaitUntil([] { return ScreenPixel(288, 200) == kRed; }), "no eraser marker under Ctrl");
  }

  // Corner to corner: the release moves the frame off the screen's edges.
  void SelectWholeScreen() {
    const int w = Width(), h = Height();
    Press(0, 0);
    Require(MoveMouse(w - 1, h - 1) && LeftButton(false), "xdotool cannot be started");
    Require(WaitUntil([&] {
              return !GreyAt(w - 20, h - 20) && ScreenPixel(0, 0) != kRed && ScreenPixel(w - 1, h - 1) != kRed;
            }),
            "the whole-screen selection is not made");
  }

  // Enter: one closed file that decodes (to width x height unless 0), the
  // overlay gone from the screen; the file is removed.
  void Confirm(int width, int height) {
    Tap(VK_RETURN);
    std::wstring file;
    Require(WaitUntil([&] {
              file = OnlyClosedFile(folder_, jpeg_ ? L"*.jpg" : L"*.bmp");
              return !file.empty() && !program_.OverlayShown() && !GreyAt(Width() - 20, Height() - 20);
            }),
            "no closed file after Enter, or the overlay stays");
    std::string error;
    const Pixels picture = jpeg_ ? ReadJpeg(file, error) : ReadBmp(file, error);
    Require(error.empty() && picture.width > 0 && (width == 0 || (picture.width == width && picture.height == height)),
            "the file does not decode to the selection");
    DeleteFileW(file.c_str());
  }

  ProgramUnderTest& program_;
  std::wstring folder_;
  bool jpeg_;
};

struct WindowCount {
  DWORD pid;
  long long n = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
  ++reinterpret_cast<WindowCount*>(param)->n;
  return TRUE;
}

// The program's windows: top-level ones with all their descendants, and its
// message-only windows, which EnumWindows does not list.
long long Windows(DWORD pid) {
  WindowCount count{pid};
  std::vector<HWND> tops = WindowsOf(pid);
  for (HWND after = nullptr; (after = FindWindowExW(HWND_MESSAGE, after, nullptr, nullptr)) != nullptr;) {
    DWORD owner = 0;
    GetWindowThreadProcessId(after, &owner);
    if (owner == pid) tops.push_back(after);
  }
  for (HWND top : tops) {
    ++count.n;
    EnumChildWindows(top, CountChild, reinterpret_cast<LPARAM>(&count));
  }
  return count.n;
}

// GetGuiResources' figure, or -1 (with the reason once on stderr) where it
// gives none.
long long GuiResources(HANDLE process, DWORD which, const char* name) {
  SetLastError(0);
  const DWORD n = GetGuiResources(process, which);
  const DWORD error = GetLastError();
  if (n > 0 || error == 0) return n;
  static std::map<DWORD, bool> told;
  if (!told[which])
    std::printf("note: GetGuiResources(%s) gives 0 with error %lu%s\n", name, error,
                error == ERROR_CALL_NOT_IMPLEMENTED ? " (ERROR_CALL_NOT_IMPLEMENTED, a stub under this Wine)" : "");
  told[which] = true;
  return -1;
}

// Says once on stdout what a figure stands for or why it is missing.
void Note(const char* text) {
  static std::map<std::string, bool> told;
  if (!told[text]) std::printf("note: %s\n", text);
  told[text] = true;
}

// The handles a process holds, from the system's handle table (Wine keeps
// it in wineserver and lists it), or -1.
long long HandlesInTable(DWORD pid) {
  struct Entry {
    ULONG pid;
    BYTE type, flags;
    USHORT value;
    PVOID object;
    ULONG access;
  };
  constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ULONG length = 0;
    const NTSTATUS status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(), ULONG(buffer.size()),
                                                     &length);
    if (status == static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, length));
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  ULONG count = 0;
  std::memcpy(&count, buffer.data(), sizeof count);
  // The entries follow the count at the alignment of their pointer.
  const char* entries = buffer.data() + alignof(Entry);
  long long n = 0;
  for (ULONG i = 0; i < count; ++i) {
    Entry e{};
    std::memcpy(&e, entries + std::size_t(i) * sizeof e, sizeof e);
    n += e.pid == pid ? 1 : 0;
  }
  return n;
}

// The GDI objects of a process, counted in its GDI handle table, which the
// PEB points to (GdiSharedHandleTable, at 0xF8 in a 64-bit PEB): entries of
// 24 bytes with the object's type at byte 14, 0 for a free entry. Wine keeps
// the table in each process's own memory; -1 when it cannot be read.
long long GdiObjectsInTable(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic{};
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return -1;
  std::uint64_t table = 0;
  const auto* field = static_cast<const char*>(static_cast<const void*>(basic.PebBaseAddress)) + 0xF8;
  if (!ReadProcessMemory(process, field, &table, sizeof table, nullptr) || table == 0) return -1;
  constexpr std::size_t kEntries = 0x10000, kEntrySize = 24, kTypeAt = 14;
  std::vector<unsigned char> entries(kEntries * kEntrySize);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(), entries.size(), nullptr))
    return -1;
  long long n = 0;
  for (std::size_t i = 0; i < kEntries; ++i) n += entries[i * kEntrySize + kTypeAt] != 0 ? 1 : 0;
  return n > 0 ? n : -1;  // a process has at least the stock objects
}

Figures Measure(HANDLE process, DWORD pid) {
  Figures f;
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    f["working_set_KiB"] = static_cast<long long>(memory.WorkingSetSize / 1024);
    // Windows counts the private commit in both; Wine fills only the second
    // (from the process's anonymous resident and swapped memory).
    if (memory.PrivateUsage == 0)
      Note("PrivateUsage is 0 under this Wine: private_KiB is PagefileUsage (anonymous resident + swapped)");
    f["private_KiB"] = static_cast<long long>((memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1024);
  }
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles) && handles > 0) {
    f["handles"] = handles;
  } else {
    // A running process holds handles; 0 means the call is not implemented.
    Note("GetProcessHandleCount gives 0 under this Wine: handles are counted in the system's handle table");
    if (const long long n = HandlesInTable(pid); n >= 0) f["handles"] = n;
  }
  if (const long long gdi = GuiResources(process, GR_GDIOBJECTS, "GDI"); gdi >= 0) {
    f["gdi_objects"] = gdi;
  } else if (const long long table = GdiObjectsInTable(process); table >= 0) {
    Note("gdi_table: GDI objects counted in the program's GDI handle table (stock objects included)");
    f["gdi_table"] = table;
  }
  if (const long long user = GuiResources(process, GR_USEROBJECTS, "USER"); user >= 0)
    f["user_objects"] = user;
  else
    Note("USER objects are not counted; of them only the program's windows are (windows)");
  f["windows"] = Windows(pid);
  return f;
}

void Print(int cycle, const Figures& f, bool header) {
  if (header) {
    std::printf("%6s", "cycle");
    for (const auto& [key, value] : f) std::printf(" %16s", key.c_str());
    std::printf("\n");
  }
  std::printf("%6d", cycle);
  for (const auto& [key, value] : f) std::printf(" %16lld", value);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 3 ? std::atoi(argv[3]) : 100;
  const std::string format = argc > 4 ? argv[4] : "jpeg";
  if (argc < 3 || cycles < 20 || (format != "jpeg" && format != "bmp")) {
    std::fprintf(stderr, "usage: soak_wine.exe <vorneka.exe> <work folder> [cycles >= 20] [jpeg|bmp]\n");
    return 2;
  }
  const std::wstring folder = ToWindowsPath(argv[2]) + L"\\soak";
  MakeEmptyFolder(folder);
  const std::wstring exe = folder + L"\\vorneka.exe";
  if (!CopyFileW(ToWindowsPath(argv[1]).c_str(), exe.c_str(), FALSE)) return std::fprintf(stderr, "cannot copy\n"), 1;
  {
    // Files beside the program, and the clipboard.
    FILE* ini = _wfopen((folder + L"\\Settings.ini").c_str(), L"wb");
    std::fprintf(ini, "[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nSaveFormat=%d\r\n", format == "jpeg" ? 1 : 2);
    std::fclose(ini);
  }
  ProgramUnderTest program(exe);
  if (!WaitUntil([&] { return WineTrayWindow() != nullptr && program.Overlay() != nullptr; }) ||
      !program.WaitReady(15000))
    return std::fprintf(stderr, "soak: the program did not start\n"), 1;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.Pid());
  if (!process) return std::fprintf(stderr, "soak: cannot open the program's process\n"), 1;

  std::printf("soak: %d cycles, %s files and the clipboard, %d x %d, under Wine\n", cycles, format.c_str(), Width(),
              Height());
  Soak soak(program, folder, format == "jpeg");
  Figures first, last = Measure(process, program.Pid());
  Print(0, last, true);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    try {
      soak.Cycle(cycle);
    } catch (const StepFailed& e) {
      const std::wstring shot = folder + L"\\soak-failure.bmp";
      WriteBmp(shot, GrabScreen(0, 0, Width(), Height()));
      std::fprintf(stderr, "soak: cycle %d: %s (the screen in soak-failure.bmp beside the program)\n", cycle,
                   e.what.c_str());
      return 1;
    }
    if (cycle % 10 == 0 || cycle == cycles) {
      last = Measure(process, program.Pid());
      Print(cycle, last, false);
      if (cycle == 10) first = last;
    }
  }
  // Counts must not move at all; memory may wobble by an allocator's page
  // run, not by a picture per cycle.
  std::printf("from cycle 10 (warm) to %d:\n", cycles);
  for (const auto& [key, value] : last) {
    const long long change = value - first[key];
    const bool bytes = key.find("_KiB") != std::string::npos;
    const bool flat = bytes ? change <= 1024 : change <= 0;
    std::printf("  %-16s %10lld -> %10lld  %+lld  %s\n", key.c_str(), first[key], value, change,
                flat ? (bytes ? "flat (within 1 MiB)" : "flat") : "GREW");
  }
  CloseHandle(process);
  return 0;
}
