// See FirstStartMark.h.
#include "platform/win32/FirstStartMark.h"

#include <windows.h>

namespace vorneka::win32 {

namespace {
constexpr wchar_t kKey[] = L"Software\\Vorneka";
constexpr wchar_t kValue[] = L"FirstStartNoticeGiven";
}  // namespace

bool FirstStartNoticeGiven() {
  DWORD given = 0, size = sizeof given;
  // RRF_RT_REG_DWORD accepts only a DWORD value, so a missing key, a missing value or a value of
  // another type all read as not given.
  return RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &given, &size) == ERROR_SUCCESS &&
         given != 0;
}

void NoteFirstStartNoticeGiven() {
  const DWORD given = 1;
  // Creates the key when it is missing; the result is ignored.
  RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &given, sizeof given);
}

}  // namespace vorneka::win32
