// See UserFolders.h.
#include "platform/win32/UserFolders.h"

#include <cwchar>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {

// A known folder's path; empty when the system has none.
std::u16string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::u16string result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
    result = FromWide(path, wcslen(path));
  CoTaskMemFree(path);
  return result;
}

}  // namespace

SettingsPlace ChooseWindowsSettingsPlace(const std::u16string& exeFolder) {
  std::u16string appData = KnownFolder(FOLDERID_RoamingAppData);
  std::u16string pictures = KnownFolder(FOLDERID_Pictures);
  if (pictures.empty()) pictures = KnownFolder(FOLDERID_Profile);
  // Without the known folders (a broken profile) the copy stays portable.
  if (appData.empty()) appData = exeFolder;
  if (pictures.empty()) pictures = exeFolder;
  return ChooseSettingsPlace(ProbeExeFolder(exeFolder), exeFolder, appData + u"\\Vorneka", pictures, u'\\');
}

}  // namespace vorneka::win32
