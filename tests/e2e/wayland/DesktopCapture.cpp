// See DesktopCapture.h.
#include "e2e/wayland/DesktopCapture.h"

#include <gtest/gtest.h>

#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"
#include "e2e/wayland/HeadlessSession.h"
#include "fakes/BmpReader.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {

// The picture's own coordinates start at (0, 0), so pattern(0, 0) is its top-left pixel.
Image Picture(Pixel (*pattern)(int, int), int width, int height) {
  Image picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.At(x, y) = pattern(x, y);
  }
  return picture;
}

Image SideBySide(const Image& left, const Image& right) {
  // Widths add up and the taller height wins; for example, 100x50 beside 80x70 gives 180x70, and
  // rows 50 to 69 under the left picture keep Image's initial pixels.
  Image picture(left.Width() + right.Width(), std::max(left.Height(), right.Height()));
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < left.Width() && y < left.Height(); ++x) picture.At(x, y) = left.At(x, y);
    for (int x = 0; x < right.Width() && y < right.Height(); ++x) picture.At(left.Width() + x, y) = right.At(x, y);
  }
  return picture;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Searching again from at + 1 counts overlapping matches: "aa" occurs twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void PrepareCapture(const std::filesystem::path& record, const std::filesystem::path& folder,
                    const std::string& more) {
  if (!record.empty()) {
    std::filesystem::create_directories(record.parent_path());
    ScratchFolder::Put(record, "CTRL+p\n");
    // Parents come before the file, and all three go to the test user so that its process can
    // reach the record.
    for (const auto& made : {record.parent_path().parent_path(), record.parent_path(), record}) {
      HeadlessSession::GiveToTestUser(made);
    }
  }
  // The lines end in CRLF, and more is appended inside the same [Screenshot] section, so it must
  // end its own lines with \r\n.
  ScratchFolder::Put(folder / "Settings.ini", "[Screenshot]\r\nSaveFormat=2\r\nSaveClipboard=0\r\n" + more);
  HeadlessSession::GiveToTestUser(folder / "Settings.ini");
}

void ExpectSelectionFile(const std::filesystem::path& folder, Pixel (*pattern)(int, int), const std::string& log,
                         const Rect& inside) {
  std::filesystem::path file;
  ASSERT_TRUE(WaitUntil([&] {
    // Every poll scans the folder again; when several .bmp files exist, the last one iterated
    // wins, which is why each file is removed once read.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".bmp") file = entry.path();
    }
    return !file.empty();
  })) << log;
  const auto bmp = ReadBmp(ReadBytes(file));
  // The file is removed before any assertion, so a failed check still leaves the folder clear for
  // the next capture.
  std::filesystem::remove(file);
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->pixels.Width(), inside.width);
  ASSERT_EQ(bmp->pixels.Height(), inside.height);
  for (int y = 0; y < inside.height; ++y) {
    for (int x = 0; x < inside.width; ++x) {
      // File pixel (x, y) is matched against pattern(inside.left + x, inside.top + y); the first
      // pixel of kInsideTheFrame is pattern(101, 101).
      ASSERT_EQ(ColourOf(bmp->pixels.At(x, y)), ColourOf(pattern(inside.left + x, inside.top + y))) << x << "," << y;
    }
  }
}

}  // namespace vorneka::e2e
