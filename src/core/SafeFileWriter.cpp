// A NewFile, then its name; see SafeFileWriter.h. The system calls are the
// platform's (core/NewFile.h); the rules are here.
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
#include "core/NewFile.h"
#include "core/PathText.h"
#include "core/TextCodec.h"

namespace vorneka {

namespace fs = std::filesystem;

namespace {

// The system's reason for the last failed call, when it left one.
std::u16string SystemReason(int error) {
  // A zero error means the failed call left no reason, so the reason stays empty and Failure
  // appends nothing after the quoted name.
  if (error == 0) return {};
  return FromUtf8(std::generic_category().message(error));
}

// For example, what "Cannot write file", target "a.png" and reason "No space left on device" give:
// Cannot write file "a.png". No space left on device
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

// Writes an existing file in place for RewriteInPlace. Opening, each Write and Close throw Error
// with the system's reason.
class FileSink final : public IByteSink {
 public:
  explicit FileSink(const fs::path& path) {
    // setbuf(0, 0) before any I/O makes the stream unbuffered, so each failed write shows in
    // Write, right after the call that set errno.
    stream_.rdbuf()->pubsetbuf(nullptr, 0);
    // errno is cleared first, so a failure that sets none gives an empty reason rather than a
    // stale one.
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

// The former bytes, read before the truncating open. A file that cannot be opened or read yields
// an empty string.
std::string ContentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets produce fill file (through filter, when there is one); on any
// failure runs undo and reports the failure for target.
void Fill(IByteSink& file, const SafeFileWriter::SinkFilter& filter, const std::u16string& target,
          const SafeFileWriter::Produce& produce, const std::function<void()>& undo) {
  try {
    if (filter) {
      // The filtered sink lives only while produce runs and is destroyed before control returns to
      // the caller.
      const std::unique_ptr<IByteSink> filtered = filter(file);
      produce(*filtered);
    } else {
      produce(file);
    }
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

void FillAndClose(FileSink& file, const SafeFileWriter::SinkFilter& filter, const std::u16string& target,
                  const SafeFileWriter::Produce& produce, const std::function<void()>& undo) {
  // The close runs inside the produce wrapper, so a failed close also runs undo and is reported as
  // "Cannot write file".
  Fill(
      file, filter, target,
      [&](IByteSink& sink) {
        produce(sink);
        file.Close();
      },
      undo);
}

// The step's Error, reported for target under what.
template <typename Step>
auto Reported(std::u16string_view what, const std::u16string& target, Step step) {
  // Only Error is rewrapped under what. The step's return value passes through, so one helper
  // serves both the value-returning steps and the void ones.
  try {
    return step();
  } catch (const Error& e) {
    throw Error(Failure(what, target, e.Text()));
  }
}

std::unique_ptr<NewFile> Created(const std::u16string& target) {
  return Reported(u"Cannot create file", target, [&] { return NewFile::Create(target); });
}

}  // namespace

void SafeFileWriter::Write(const std::u16string& target, const Produce& produce,
                           WhenFolderIsReadOnly readOnlyFolder) const {
  // final is the name that is created, probed and placed; messages still name target.
  const std::u16string final = ThroughOwnLink(target);
  std::unique_ptr<NewFile> file;
  try {
    file = NewFile::Create(final);
  } catch (const Error& e) {
    // Only a regular file itself: a link there may be somebody else's.
    std::error_code ec;
    // symlink_status does not follow a link, so a link at final, or a status error (ec), is not a
    // regular file and falls through to the failure.
    if (readOnlyFolder == WhenFolderIsReadOnly::RewriteInPlace &&
        fs::is_regular_file(fs::symlink_status(PathFromText(final), ec))) {
      RewriteInPlace(final, target, produce);
      return;
    }
    throw Error(Failure(u"Cannot create file", target, e.Text()));
  }
  // Dropping the unplaced file removes it.
  Fill(*file, filter_, target, produce, [] {});
  // Flush comes before Place, so the data is on the disk before the file takes the target's name.
  Reported(u"Cannot write file", target, [&] { file->Flush(); });
  file->TakePermissionsOf(final);
  Reported(u"Cannot create file", target, [&] { file->Place(final, NewFile::Existing::Replace, true); });
}

std::u16string SafeFileWriter::WriteNew(const NameFor& nameFor, const Produce& produce) const {
  const std::u16string first = nameFor(1);
  const std::unique_ptr<NewFile> file = Created(first);
  Fill(*file, filter_, first, produce, [] {});
  // The file is written once and then only offered under successive names. With Existing::Keep a
  // taken name returns a result other than Done. For example, with the first two names taken, the
  // third call returns nameFor(3). Copy 1 reuses first instead of calling nameFor(1) again.
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    const std::u16string name = copy == 1 ? first : nameFor(copy);
    const NewFile::Placed placed =
        Reported(u"Cannot create file", name, [&] { return file->Place(name, NewFile::Existing::Keep, false); });
    if (placed == NewFile::Placed::Done) return name;
  }
  // All kMostCopies names were taken; the reason is the system's text for EEXIST, named for the
  // first name.
  throw Error(Failure(u"Cannot create file", first, SystemReason(EEXIST)));
}

void SafeFileWriter::RewriteInPlace(const std::u16string& file, const std::u16string& target,
                                    const Produce& produce) const {
  const fs::path path = PathFromText(file);
  // Read before the sink's truncating open, which destroys the content.
  const std::string former = ContentOf(path);
  // An optional, so undo can close the truncated stream (reset) before reopening the same path to
  // restore it.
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
