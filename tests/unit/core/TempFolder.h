// The scratch folder under the settings-file tests' name, plus the small
// file helpers they share.
#pragma once

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/ScratchFolder.h"

namespace vorneka::test {

using TempFolder = ScratchFolder;

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, to show that nothing was created or left behind.
inline std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vorneka::test
