// Reading an INI file from disk and replacing it in one step.
#include "core/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Error.h"
#include "core/PathText.h"
#include "core/SafeFileWriter.h"

namespace vorneka {

namespace fs = std::filesystem;

IniFile::IniFile(std::u16string fileName, const TextCodec& newFileCodec, bool utf16WhenNeeded)
    : fileName_(std::move(fileName)), codec_(newFileCodec), utf16WhenNeeded_(utf16WhenNeeded) {
  try {
    const fs::path path = PathFromText(fileName_);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (!fs::is_regular_file(status)) {
      unreadable_ = true;
      return;
    }
    if (fs::file_size(path, ec) > kMaxFileSize && !ec) {
      unreadable_ = tooLarge_ = true;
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
    if (bytes.size() > kMaxFileSize) {  // it grew since its size was asked
      unreadable_ = tooLarge_ = true;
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

  try {
    const fs::path path = PathFromText(fileName_);
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    if (old.type() == fs::file_type::none) throw failure;  // the folder cannot be looked into
    if (fs::exists(old)) {
      // The replace would go through even for a read-only file; the user who
      // made it read-only meant it to stay as it is.
      std::ofstream probe(path, std::ios::binary | std::ios::app);
      if (!probe) throw failure;
    }
    // A value the file's 8-bit encoding cannot hold (a Cyrillic folder on
    // a Windows with a Western code page) would come back as "?" and name
    // no folder; only then does the file change its encoding, so a file
    // whose values fit stays byte for byte as it was.
    const bool fits = IniHoldsNewLines(content_.document, content_.encoding, codec_);
    if (!fits && !utf16WhenNeeded_) throw failure;
    const std::string bytes = fits ? EncodeIni(content_.document, content_.encoding, codec_)
                                   : EncodeIni(WithEveryLineNew(content_.document), IniEncoding::Utf16Le, codec_);
    SafeFileWriter().Write(
        fileName_,
        [&bytes](IByteSink& file) { file.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); },
        SafeFileWriter::WhenFolderIsReadOnly::RewriteInPlace);
  } catch (const std::exception&) {
    // Whatever the reason, the settings error names only the file.
    throw failure;
  }
}

}  // namespace vorneka
