// Where the program keeps its settings file and, by default, its pictures.
// A copy run from a folder of its own (a portable copy) keeps both beside
// the executable; an installed copy, whose folder the user may not write
// to (/usr/bin, Program Files) or that an installer put there with its
// uninstaller beside it (a per-user install), keeps its settings in the
// user's settings folder and its pictures in the user's pictures folder.
#pragma once

#include <string>

#include "core/Settings.h"

namespace vorneka {

// What the disk says about the executable's folder.
struct ExeFolderFacts {
  bool folderWritable = false;    // a new file can be made in it
  bool settingsExists = false;    // it holds a Settings.ini
  bool settingsWritable = false;  // ... that can be written
  bool installed = false;         // it holds the installer's uninstaller
};

// The uninstaller the Windows installer leaves beside the executable.
inline constexpr const char* kUninstallerName = "uninstall.exe";

struct SettingsPlace {
  std::u16string folder;           // holds Settings.ini; with its separator
  std::u16string preparedFolder;   // read while folder has no Settings.ini; empty for none
  std::u16string defaultSavePath;  // with its separator
};

// Beside the executable when its folder is writable (and not an installed
// copy's) or holds a writable Settings.ini; otherwise userFolder, starting
// from a read-only Settings.ini beside the executable while userFolder has
// none. Pictures go beside the executable when its folder is writable and
// not an installed copy's, else to picturesFolder. Each folder may come with or without its separator.
SettingsPlace ChooseSettingsPlace(const ExeFolderFacts& facts, const std::u16string& exeFolder,
                                  const std::u16string& userFolder, const std::u16string& picturesFolder,
                                  char16_t separator);

// The facts, found out by trying: a probe file made and removed in the
// folder, and the settings file opened for appending (which changes
// nothing), so access rules of every kind (rights, ACLs, read-only mounts)
// give their real answer for this user; and whether the uninstaller is there.
ExeFolderFacts ProbeExeFolder(const std::u16string& exeFolder);

// The location for the settings file's reader and writer.
SettingsLocation LocationOf(const SettingsPlace& place, char16_t separator, const TextCodec& newFileCodec);

}  // namespace vorneka
