// Temporary file, then rename; see SafeFileWriter.h. The file is unbuffered
// here because the writers already hand over large chunks.
#include "core/SafeFileWriter.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <new>
#include <optional>
#include <system_error>

#include "core/Error.h"
#include "core/TextCodec.h"

namespace vorneka {

namespace fs = std::filesystem;

namespace {

// The system's reason for the last failed call, when it left one.
std::u16string SystemReason(int error) {
  if (error == 0) return {};
  return FromUtf8(std::generic_category().message(error));
}

std::u16string Failure(std::u16string_view what, const std::u16string& target, const std::u16string& reason) {
  std::u16string text(what);
  text += u" \"";
  text += target;
  text += u"\".";
  if (!reason.empty()) {
    text += u' ';
    text += reason;
  }
  return text;
}

class FileSink final : public IByteSink {
 public:
  explicit FileSink(const fs::path& path) {
    stream_.rdbuf()->pubsetbuf(nullptr, 0);
    errno = 0;
    stream_.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream_) throw Error(SystemReason(errno));
  }

  void Write(const std::uint8_t* data, std::size_t size) override {
    errno = 0;
    stream_.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!stream_) throw Error(SystemReason(errno));
  }

  void Close() {
    errno = 0;
    stream_.close();
    if (stream_.fail()) throw Error(SystemReason(errno));
  }

 private:
  std::ofstream stream_;
};

void Discard(std::optional<FileSink>& file, const fs::path& path) {
  file.reset();  // closes the stream if Close() did not
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The file a symbolic link leads to (through every link), or path itself.
fs::path ThroughLinks(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path resolved = fs::canonical(path, ec);
  if (!ec) return resolved;
  // A link to a file that does not exist yet: the file is made where it points.
  const fs::path next = fs::read_symlink(path, ec);
  if (ec) return path;
  return next.is_absolute() ? next : path.parent_path() / next;
}

std::string ContentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets produce fill file (through filter, when there is one) and closes it;
// on any failure runs undo and reports the failure for target.
void FillAndClose(FileSink& file, const SafeFileWriter::SinkFilter& filter, const std::u16string& target,
                  const SafeFileWriter::Produce& produce, const std::function<void()>& undo) {
  try {
    if (filter) {
      const std::unique_ptr<IByteSink> filtered = filter(file);
      produce(*filtered);
    } else {
      produce(file);
    }
    file.Close();
  } catch (const Error& e) {
    undo();
    throw Error(Failure(u"Cannot write file", target, e.Text()));
  } catch (const std::bad_alloc&) {
    undo();
    throw Error(Failure(u"Cannot write file", target, u"Out of memory."));
  } catch (...) {
    undo();
    throw;
  }
}

}  // namespace

std::u16string SafeFileWriter::TemporaryName(const std::u16string& target) { return target + u".tmp"; }

void SafeFileWriter::Write(const std::u16string& target, const Produce& produce,
                           WhenFolderIsReadOnly readOnlyFolder) const {
  const fs::path finalPath = ThroughLinks(fs::path(target));
  const fs::path temporaryPath(TemporaryName(finalPath.u16string()));

  std::optional<FileSink> file;
  try {
    file.emplace(temporaryPath);
  } catch (const Error& e) {
    // Only a folder that refuses new files; a name taken by something else
    // (a folder called like the temporary file) is a plain failure.
    std::error_code ec;
    if (readOnlyFolder == WhenFolderIsReadOnly::RewriteInPlace && fs::is_regular_file(finalPath, ec) &&
        !fs::exists(fs::symlink_status(temporaryPath, ec))) {
      RewriteInPlace(finalPath.u16string(), target, produce);
      return;
    }
    throw Error(Failure(u"Cannot create file", target, e.Text()));
  }

  FillAndClose(*file, filter_, target, produce, [&] { Discard(file, temporaryPath); });

  // A replaced file keeps its permissions (best effort).
  std::error_code ignored;
  const fs::file_status old = fs::status(finalPath, ignored);
  if (fs::exists(old)) fs::permissions(temporaryPath, old.permissions(), ignored);

  std::error_code renamed;
  fs::rename(temporaryPath, finalPath, renamed);
  if (renamed) {
    Discard(file, temporaryPath);
    throw Error(Failure(u"Cannot create file", target, FromUtf8(renamed.message())));
  }
}

void SafeFileWriter::RewriteInPlace(const std::u16string& file, const std::u16string& target,
                                    const Produce& produce) const {
  const fs::path path(file);
  const std::string former = ContentOf(path);
  std::optional<FileSink> sink;
  try {
    sink.emplace(path);
  } catch (const Error& e) {
    throw Error(Failure(u"Cannot create file", target, e.Text()));
  }
  FillAndClose(*sink, filter_, target, produce, [&] {
    // Best effort: the file was truncated, so its former bytes go back.
    sink.reset();
    try {
      FileSink again(path);
      again.Write(reinterpret_cast<const std::uint8_t*>(former.data()), former.size());
      again.Close();
    } catch (const Error&) {
    }
  });
}

}  // namespace vorneka
