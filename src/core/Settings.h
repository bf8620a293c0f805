// The ten user settings, their one global record and the settings file
// beside the executable. The record is read once at start-up and written
// once at exit; this file holds the whole behaviour of that file: path,
// sections, keys, defaults, value forms and the two key orders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/TextCodec.h"

namespace vorneka {

class IniDocument;

struct TSettings {
  std::int32_t HotKey1 = 0;  // modifier code: 1 Alt, 2 Ctrl, 4 Shift
  std::int32_t HotKey2 = 0;  // virtual-key code, also the hot key's identifier
  bool SaveFile = false;
  bool SaveClipBoard = false;
  bool FormHint = false;
  std::u16string SavePath;  // ends with the path separator
  bool AutoRun = false;
  std::int32_t SaveFormat = 0;  // 1 JPEG, 2 BMP
  bool ShowLine = false;
  bool AllMonitors = false;  // dim and capture every monitor, not only the primary
};

// The one record every form reads. Nothing validates its fields: a value
// from the file outside the expected set is held and written back as read.
extern TSettings Settings;

// Where the settings file lives and how a new one is encoded; the platform
// fills it in once (see SettingsPlace.h for how the folder is chosen).
struct SettingsLocation {
  std::u16string Folder;         // holds Settings.ini, with or without a trailing separator
  char16_t Separator = u'\\';    // u'\\' on Windows, u'/' on Linux
  // The system's 8-bit code page: a new file is written in it, and an
  // existing file without a byte-order mark is read and written in it.
  const TextCodec& NewFileCodec;
  // SavePath's default, with its separator; empty: Folder.
  std::u16string DefaultSavePath = {};
  // A folder whose Settings.ini is read while Folder holds none (a file
  // prepared beside a read-only executable); empty for none.
  std::u16string PreparedFolder = {};
  // A value the 8-bit code page cannot hold: true, the file is written as
  // UTF-16LE (Windows, whose profile functions read it); false, the write
  // is refused (see IniFile).
  bool Utf16WhenNeeded = false;
};

// Folder with the separator appended when missing.
std::u16string FolderWithSeparator(const SettingsLocation& where);
// That folder followed by "Settings.ini".
std::u16string SettingsFilePath(const SettingsLocation& where);

// The keys, sections, defaults and value forms, without the disk: the read
// order is HotKey1, HotKey2, AutoRun, ShowLine, SaveFile, SaveClipboard,
// FormHint, SaveFormat, SavePath, AllMonitors; the write order is AutoRun,
// HotKey1, HotKey2, ShowLine, SaveFile, SaveClipboard, FormHint, SavePath,
// SaveFormat, AllMonitors, which is the key order of a new file.
void ReadSettingsFromDocument(TSettings& settings, const IniDocument& ini, std::u16string_view defaultSavePath);
// Throws std::invalid_argument when SavePath holds a line break.
void WriteSettingsToDocument(const TSettings& settings, IniDocument& ini);

// Fills all ten fields; any missing or unparsable value takes its key's
// default. Never creates or changes the file and never throws for a missing
// or unreadable file. With no file in Folder, the prepared folder's file is
// read when there is one. Returns the message for the user when the file is
// refused for its size (IniFile::kMaxFileSize): every field then holds its
// default and the file is to be left as it is; empty otherwise.
std::u16string ReadSettingsFromFile(TSettings& settings, const SettingsLocation& where);

// That message: the file's path, the limit, and what the program does.
std::u16string SettingsFileTooLargeText(const std::u16string& path);

// Stores all ten fields in Folder's file, making Folder first when it is
// missing. The file is replaced in one step: on failure it keeps its old
// content whole and Error(u"Unable to write to " + path) is thrown.
void WriteSettingsToFile(const TSettings& settings, const SettingsLocation& where);

}  // namespace vorneka
