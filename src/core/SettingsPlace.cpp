// See SettingsPlace.h.
#include "core/SettingsPlace.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "core/PathText.h"

namespace vorneka {

namespace fs = std::filesystem;

namespace {

std::u16string WithSeparator(std::u16string folder, char16_t separator) {
  if (folder.empty() || folder.back() != separator) folder += separator;
  return folder;
}

}  // namespace

// With a writable folder that is not installed, both places are beside the executable. With an
// installed folder holding a writable Settings.ini, the settings stay beside it and the pictures
// go to picturesFolder. Otherwise the settings go to userFolder, and a Settings.ini beside the
// executable (read-only) becomes preparedFolder.
SettingsPlace ChooseSettingsPlace(const ExeFolderFacts& facts, const std::u16string& exeFolder,
                                  const std::u16string& userFolder, const std::u16string& picturesFolder,
                                  char16_t separator) {
  const std::u16string beside = WithSeparator(exeFolder, separator);
  // A per-user install's folder is writable, yet its user looks for the
  // pictures in the Pictures folder, as for any installed program.
  const bool portable = facts.folderWritable && !facts.installed;
  SettingsPlace place;
  if (portable || (facts.settingsExists && facts.settingsWritable)) {
    place.folder = beside;
  } else {
    place.folder = WithSeparator(userFolder, separator);
    if (facts.settingsExists) place.preparedFolder = beside;
  }
  place.defaultSavePath = portable ? beside : WithSeparator(picturesFolder, separator);
  return place;
}

ExeFolderFacts ProbeExeFolder(const std::u16string& exeFolder) {
  ExeFolderFacts facts;
  const fs::path folder = PathFromText(exeFolder);
  std::error_code ec;
  std::random_device random;
  // A random suffix makes it unlikely that the probe opens an existing file; plain out mode would
  // truncate one.
  const fs::path probe = folder / (".vorneka-probe-" + std::to_string(random()));
  {
    // The inner scope closes the probe before fs::remove, so an open handle cannot stop its
    // removal.
    std::ofstream file(probe, std::ios::binary | std::ios::out);
    facts.folderWritable = bool(file);
  }
  if (facts.folderWritable) fs::remove(probe, ec);
  const fs::path settings = folder / "Settings.ini";
  facts.settingsExists = fs::is_regular_file(settings, ec);
  // Append mode opens without truncating, and nothing is written, so the file's content is
  // untouched.
  if (facts.settingsExists) facts.settingsWritable = bool(std::ofstream(settings, std::ios::binary | std::ios::app));
  facts.installed = fs::is_regular_file(folder / kUninstallerName, ec);
  return facts;
}

SettingsLocation LocationOf(const SettingsPlace& place, char16_t separator, const TextCodec& newFileCodec) {
  // Utf16WhenNeeded is not passed, so it keeps its default, false.
  return SettingsLocation{place.folder, separator, newFileCodec, place.defaultSavePath, place.preparedFolder};
}

}  // namespace vorneka
