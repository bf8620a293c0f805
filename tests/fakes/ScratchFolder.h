// A fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the test ends. Works natively and under
// Wine, and lets tests list what a writer left behind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vorneka {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    do {
      // Appended, not concatenated: GCC 12 at -O3 warns falsely (-Wrestrict)
      // on a literal plus a temporary string.
      std::string name = "vorneka-test-";
      name += std::to_string(random());
      path_ = base / name;
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    // Tests make files and folders read-only; give the rights back first so
    // everything can go (Windows will not delete a read-only file).
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the program holds paths: UTF-16, without a trailing separator.
  std::u16string Text() const { return path_.u16string(); }
  std::u16string File(const std::u16string& name) const { return (path_ / name).u16string(); }
  static char16_t Separator() { return char16_t(std::filesystem::path::preferred_separator); }

  // Names of the entries in the folder, sorted.
  std::vector<std::u16string> Entries() const {
    std::vector<std::u16string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().u16string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::vector<std::uint8_t> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vorneka
