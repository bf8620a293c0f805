// Reading an INI file from disk and replacing it in one step.
#include "core/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Error.h"

namespace vorneka {

namespace fs = std::filesystem;

IniFile::IniFile(std::u16string fileName, const TextCodec& newFileCodec)
    : fileName_(std::move(fileName)), codec_(newFileCodec) {
  try {
    const fs::path path(fileName_);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (!fs::is_regular_file(status)) {
      unreadable_ = true;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      unreadable_ = true;
      return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
      unreadable_ = true;
      return;
    }
    content_ = DecodeIni(bytes, codec_);
  } catch (const std::exception&) {
    // A name the file system cannot take, or no memory for the file: the
    // same as a file that cannot be read.
    content_ = {};
    unreadable_ = true;
  }
}

void IniFile::UpdateFile() const {
  const Error failure(u"Unable to write to " + fileName_);
  if (unreadable_) throw failure;

  fs::path temporary;
  bool created = false;
  try {
    const fs::path path(fileName_);
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    if (old.type() == fs::file_type::none) throw failure;  // the folder cannot be looked into
    const bool exists = fs::exists(old);
    if (exists) {
      // The rename below would replace even a read-only file; the user who
      // made it read-only meant it to stay as it is.
      std::ofstream probe(path, std::ios::binary | std::ios::app);
      if (!probe) throw failure;
    }

    temporary = path;
    temporary += u".tmp";
    const std::string bytes = EncodeIni(content_.document, content_.encoding, codec_);
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw failure;
      created = true;
      out.write(bytes.data(), std::streamsize(bytes.size()));
      out.close();
      if (!out) throw failure;
    }
    if (exists) fs::permissions(temporary, old.permissions(), ec);  // best effort
    fs::rename(temporary, path, ec);
    if (ec) throw failure;
  } catch (const std::exception&) {
    if (created) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
    }
    throw failure;
  }
}

}  // namespace vorneka
