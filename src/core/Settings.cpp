// The settings file: path, sections, keys, defaults and the two key orders.
#include "core/Settings.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/Error.h"
#include "core/HotKey.h"
#include "core/IniFile.h"
#include "core/PathText.h"

namespace vorneka {

// The one record; its fields hold TSettings' member defaults until a read fills them.
TSettings Settings;

namespace {

constexpr std::u16string_view kMain = u"Main";
constexpr std::u16string_view kScreenshot = u"Screenshot";

}  // namespace

// For example, "C:\App" gives "C:\App\", while "C:\App\" is returned unchanged. An empty folder
// gives the separator alone.
std::u16string FolderWithSeparator(const SettingsLocation& where) {
  std::u16string folder = where.Folder;
  if (folder.empty() || folder.back() != where.Separator) folder += where.Separator;
  return folder;
}

std::u16string SettingsFilePath(const SettingsLocation& where) { return FolderWithSeparator(where) + u"Settings.ini"; }

// Every key missing or unparsable in the document takes the third argument as its value. The hot
// keys default to HotKey.h's constants and SaveFormat to 1. The field SaveClipBoard is stored
// under the key "SaveClipboard".
void ReadSettingsFromDocument(TSettings& settings, const IniDocument& ini, std::u16string_view defaultSavePath) {
  settings.HotKey1 = ini.ReadInteger(kMain, u"HotKey1", kDefaultHotKey1);
  settings.HotKey2 = ini.ReadInteger(kMain, u"HotKey2", kDefaultHotKey2);
  settings.AutoRun = ini.ReadBool(kMain, u"AutoRun", false);
  settings.ShowLine = ini.ReadBool(kMain, u"ShowLine", true);
  settings.SaveFile = ini.ReadBool(kScreenshot, u"SaveFile", true);
  settings.SaveClipBoard = ini.ReadBool(kScreenshot, u"SaveClipboard", true);
  settings.FormHint = ini.ReadBool(kScreenshot, u"FormHint", true);
  settings.SaveFormat = ini.ReadInteger(kScreenshot, u"SaveFormat", 1);
  // The caller chooses this default, so ReadSettingsFromFile decides between DefaultSavePath and
  // Folder.
  settings.SavePath = ini.ReadString(kScreenshot, u"SavePath", defaultSavePath);
  // Added later: a file without it keeps the primary monitor only.
  settings.AllMonitors = ini.ReadBool(kScreenshot, u"AllMonitors", false);
}

void WriteSettingsToDocument(const TSettings& settings, IniDocument& ini) {
  ini.WriteBool(kMain, u"AutoRun", settings.AutoRun);
  ini.WriteInteger(kMain, u"HotKey1", settings.HotKey1);
  ini.WriteInteger(kMain, u"HotKey2", settings.HotKey2);
  ini.WriteBool(kMain, u"ShowLine", settings.ShowLine);
  ini.WriteBool(kScreenshot, u"SaveFile", settings.SaveFile);
  ini.WriteBool(kScreenshot, u"SaveClipboard", settings.SaveClipBoard);
  ini.WriteBool(kScreenshot, u"FormHint", settings.FormHint);
  ini.WriteString(kScreenshot, u"SavePath", settings.SavePath);
  ini.WriteInteger(kScreenshot, u"SaveFormat", settings.SaveFormat);
  ini.WriteBool(kScreenshot, u"AllMonitors", settings.AllMonitors);
}

std::u16string SettingsFileTooLargeText(const std::u16string& path) {
  return u"Файл настроек " + path +
         u" больше 1 МБ и не прочитан. Программа работает с настройками по умолчанию и не изменит этот файл.";
}

std::u16string ReadSettingsFromFile(TSettings& settings, const SettingsLocation& where) {
  std::u16string path = SettingsFilePath(where);
  std::error_code ec;
  // The prepared file replaces Folder's only when Folder's own file does not exist. An error from
  // exists (ec) also counts as missing. The changed path is the one named in the too-large
  // message.
  if (!where.PreparedFolder.empty() && !std::filesystem::exists(PathFromText(path), ec))
    path = SettingsFilePath({where.PreparedFolder, where.Separator, where.NewFileCodec});
  const IniFile ini(path, where.NewFileCodec);
  // An empty DefaultSavePath falls back to Folder with its separator, even when the file came from
  // PreparedFolder.
  const std::u16string defaultSavePath = where.DefaultSavePath.empty() ? FolderWithSeparator(where) : where.DefaultSavePath;
  ReadSettingsFromDocument(settings, ini.Document(), defaultSavePath);
  // A refused file still went through ReadSettingsFromDocument, so every field holds its default.
  return ini.TooLarge() ? SettingsFileTooLargeText(path) : std::u16string();
}

void WriteSettingsToFile(const TSettings& settings, const SettingsLocation& where) {
  const std::u16string path = SettingsFilePath(where);
  try {
    // The user's settings folder is made at the first write.
    std::filesystem::create_directories(PathFromText(FolderWithSeparator(where)));
    IniFile ini(path, where.NewFileCodec, where.Utf16WhenNeeded);
    WriteSettingsToDocument(settings, ini.Document());
    ini.UpdateFile();
  } catch (const std::exception&) {
    // A SavePath with a line break in it cannot be stored either; the file
    // then keeps what it held, like any other failed write.
    throw Error(u"Unable to write to " + path);
  }
}

}  // namespace vorneka
