/*
 * Tests CaptureOutput::Capture against fakes for the screen grab, the clipboard, the clock and the
 * disk. The fixture sets up a 40x30 patterned screen and an overlay the size of the paint box,
 * lime except for one red stroke. Its settings save a BMP into a scratch folder and to the
 * clipboard. Each test changes one setting or fake, runs Capture, and then checks the folder's
 * entries, the decoded file's pixels and the clipboard against Expected(); failures are read from
 * the thrown Error's text.
 */
#include "forms/Background/CaptureOutput.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Error.h"
#include "core/Settings.h"
#include "core/TextCodec.h"
#include "fakes/BmpReader.h"
#include "fakes/FailingDisk.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeScreenGrab.h"
#include "fakes/ScratchFolder.h"

namespace vorneka {
namespace {

// The platform's path separator as a char16_t; it is passed to CaptureOutput and used to build the
// expected path in error messages.
constexpr char16_t kSeparator = char16_t(std::filesystem::path::preferred_separator);
// Fields are left, top, width and height, so the box covers screen columns 5 to 12 and rows 4 to
// 9.
constexpr Rect kPaintBox{5, 4, 8, 6};
// The names that the fake clock's fixed time produces; the BMP and JPEG names differ only in their
// extension.
const std::u16string kBmpName = u"Скриншот (05.03.2024 14-07-09).bmp";
const std::u16string kJpgName = u"Скриншот (05.03.2024 14-07-09).jpg";

// Each channel comes from the coordinates, e.g. (3, 2) gives Rgb(18, 16, 5), so a crop taken from
// the wrong place shows up in pixel comparisons; the largest values (234, 232) stay within a byte.
Image Screen() {
  Image screen(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) screen.At(x, y) = Rgb(std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t(x + y));
  // Screen pixel (7, 6) is overlay pixel (2, 2), which is lime, so the output must keep the
  // screen's own lime there; this proves lime on the screen is not mistaken for overlay.
  screen.At(kPaintBox.left + 2, kPaintBox.top + 2) = kLime;  // lime of the screen itself
  return screen;
}

class CaptureOutputTest : public testing::Test {
 protected:
  // The clock is fixed so that file names are known in advance, and the overlay starts all lime,
  // the colour that lets the screen show through.
  CaptureOutputTest() : grab(Screen()), clock({2024, 3, 5, 14, 7, 9}), overlay(kPaintBox.width, kPaintBox.height, kLime) {
    overlay.FillRect(1, 3, 4, 1, kRed);  // a stroke
    // A 1x1 white picture stands for earlier clipboard content, so a test can tell whether Capture
    // replaced it.
    clipboard.content = Image(1, 1, kWhite);  // what another program put there
    settings.SaveFile = true;
    settings.SaveClipBoard = true;
    // AFolderEndingInTheSeparatorGetsNoSecond covers the case with a trailing separator.
    settings.SavePath = folder.Text();  // no trailing separator
    // Any format other than 1 gives BMP; see FormatOneIsJpegAndEveryOtherIsBmp.
    settings.SaveFormat = 2;
  }

  // Builds a new CaptureOutput for each call, with exeFolder as the program's folder; the fakes'
  // records (grabs, sets, reads) build up across calls within one test.
  void Capture(const Rect& paintBox = kPaintBox, SafeFileWriter files = SafeFileWriter()) {
    CaptureOutput(grab, clipboard, clock, exeFolder.Text(), kSeparator, std::move(files))
        .Capture(paintBox, overlay.View(), settings);
  }

  // Returns "(no error)" instead of failing, so a missing error shows up as a readable mismatch in
  // the comparison.
  std::u16string ErrorOf(SafeFileWriter files = SafeFileWriter()) {
    try {
      Capture(kPaintBox, std::move(files));
    } catch (const Error& e) {
      return e.Text();
    }
    return u"(no error)";
  }

  // The screen under the paint box with the stroke over it.
  Image Expected() const {
    // Any overlay pixel that is not lime counts as the red stroke; lime pixels take the screen
    // pixel at the same offset inside the paint box.
    Image picture(kPaintBox.width, kPaintBox.height);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        picture.At(x, y) = overlay.At(x, y) != kLime ? kRed : grab.screen.At(kPaintBox.left + x, kPaintBox.top + y);
    return picture;
  }

  // Copies Width*Height pixels from Data() as one block, so comparing two vectors also compares
  // the pixel counts.
  static std::vector<Pixel> PixelsOf(const Image& image) { return {image.Data(), image.Data() + image.Width() * image.Height()}; }

  FakeScreenGrab grab;
  FakeClipboard clipboard;
  FakeClock clock;
  Image overlay;
  TSettings settings;
  ScratchFolder folder;
  ScratchFolder exeFolder;
};

TEST_F(CaptureOutputTest, MakesTheOutputsTheSettingsAskFor) {
  struct Case {
    bool file, clip;
  };
  // The clipboard is reset and the file removed on each pass, so every combination starts from the
  // same state.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "file " << c.file << ", clipboard " << c.clip);
    settings.SaveFile = c.file;
    settings.SaveClipBoard = c.clip;
    clipboard.content = Image(1, 1, kWhite);
    std::filesystem::remove(folder.File(kBmpName));

    Capture();

    ASSERT_EQ(grab.grabs.back(), kPaintBox);
    if (c.file) {
      ASSERT_EQ(folder.Entries(), std::vector<std::u16string>{kBmpName});
      const auto file = ReadBmp(ScratchFolder::Read(folder.File(kBmpName)));
      ASSERT_TRUE(file);
      EXPECT_EQ(PixelsOf(file->pixels), PixelsOf(Expected()));
    } else {
      EXPECT_TRUE(folder.Entries().empty());
    }
    // The content is reset to white on each pass, so it is present whether or not Capture set it.
    ASSERT_TRUE(clipboard.content);
    if (c.clip) {
      ASSERT_EQ(clipboard.content->Width(), kPaintBox.width);
      EXPECT_EQ(PixelsOf(*clipboard.content), PixelsOf(Expected()));
    } else {
      EXPECT_EQ(PixelsOf(*clipboard.content), std::vector<Pixel>{kWhite});
    }
  }
  // Only two of the four cases save a file, so this count shows the clock is read only when a file
  // is written.
  EXPECT_EQ(clock.reads, 2) << "once per capture that saves a file";
}

TEST_F(CaptureOutputTest, FormatOneIsJpegAndEveryOtherIsBmp) {
  settings.SaveClipBoard = false;
  // Only format 1 gives JPEG; 0, 3 and the out-of-range 7 all give BMP.
  for (std::int32_t format : {1, 0, 2, 3, 7}) {
    settings.SaveFormat = format;
    Capture();
    const std::u16string name = format == 1 ? kJpgName : kBmpName;
    ASSERT_EQ(folder.Entries(), std::vector<std::u16string>{name}) << format;
    const auto bytes = ScratchFolder::Read(folder.File(name));
    ASSERT_GE(bytes.size(), 2u);
    // JPEG files start with the bytes FF D8 and BMP files with "BM".
    EXPECT_EQ(bytes[0], format == 1 ? 0xFF : 'B') << format;
    EXPECT_EQ(bytes[1], format == 1 ? 0xD8 : 'M') << format;
    // Removing the file keeps the next format's check down to a single entry.
    std::filesystem::remove(folder.File(name));
  }
}

// Three captures within one second: three whole pictures, the later ones
// numbered; none replaces another.
TEST_F(CaptureOutputTest, CapturesWithinOneSecondAreNumberedAndAllKept) {
  // The clipboard is turned off so that the only effect checked is on the files.
  settings.SaveClipBoard = false;
  for (int capture = 0; capture < 3; ++capture) Capture();
  const std::u16string second = u"Скриншот (05.03.2024 14-07-09) (2).bmp";
  const std::u16string third = u"Скриншот (05.03.2024 14-07-09) (3).bmp";
  ASSERT_EQ(folder.Entries(), (std::vector<std::u16string>{second, third, kBmpName}));  // " (" sorts before ")."
  for (const std::u16string& name : {kBmpName, second, third}) {
    const auto file = ReadBmp(ScratchFolder::Read(folder.File(name)));
    ASSERT_TRUE(file) << ToUtf8(name);
    EXPECT_EQ(PixelsOf(file->pixels), PixelsOf(Expected())) << ToUtf8(name);
  }
}

// If the separator were added again, the path would hold two separators; the file must still land
// in the folder under the plain name.
TEST_F(CaptureOutputTest, AFolderEndingInTheSeparatorGetsNoSecond) {
  settings.SavePath = folder.Text() + kSeparator;
  Capture();
  EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kBmpName});
}

// An empty SavePath makes Capture use the folder passed to the constructor, and the clipboard is
// filled as usual.
TEST_F(CaptureOutputTest, AnEmptySavePathSavesBesideTheProgram) {
  settings.SavePath.clear();
  Capture();
  EXPECT_EQ(exeFolder.Entries(), std::vector<std::u16string>{kBmpName});
  EXPECT_TRUE(clipboard.content && clipboard.content->Width() == kPaintBox.width);
}

TEST_F(CaptureOutputTest, APaintBoxWithoutAreaProducesNothing) {
  // Zero width and zero height each count as an empty box; the overlay is resized to match the
  // box.
  for (Rect box : {Rect{5, 4, 0, 6}, Rect{5, 4, 8, 0}}) {
    overlay = Image(box.width, box.height, kLime);
    Capture(box);
  }
  EXPECT_TRUE(grab.grabs.empty());
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_EQ(clipboard.sets, 0);
}

// A file that cannot be written is an error, leaves no file behind, and
// does not cost the clipboard copy: the clipboard gets the picture when the
// settings ask for it and is left alone when they do not.
TEST_F(CaptureOutputTest, AFileThatCannotBeWrittenStillFillsTheClipboard) {
  struct Case {
    const char* what;
    bool missingFolder;
    std::size_t room;  // bytes the disk takes; 0: no limit
    std::int32_t format;
    const char16_t* error;  // the message starts so; the path and "." follow a create
  };
  const Case cases[] = {
      {"missing folder", true, 0, 2, u"Cannot create file \""},
      {"full disk, JPEG", false, 100, 1, u"Cannot write file \""},
      {"full disk, BMP", false, 100, 2, u"Cannot write file \""},
  };
  for (const Case& c : cases) {
    for (const bool clip : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << ", clipboard " << clip);
      // A path inside the scratch folder that does not exist, so creating the file fails.
      settings.SavePath = c.missingFolder ? folder.File(u"vanished") : folder.Text();
      settings.SaveFormat = c.format;
      settings.SaveClipBoard = clip;
      clipboard.content = Image(1, 1, kWhite);
      clipboard.sets = 0;
      const std::u16string text =
          ErrorOf(c.room == 0 ? SafeFileWriter() : SafeFileWriter(FailingDisk::WithRoom(c.room)));
      std::u16string expected = c.error;
      // Only a create error is checked with the full path; write errors are checked by their start
      // alone.
      if (c.missingFolder) expected += settings.SavePath + kSeparator + kBmpName + u"\".";
      // rfind at position 0 returning 0 means the text starts with expected.
      EXPECT_EQ(text.rfind(expected, 0), 0u) << ToUtf8(text);
      // After a failed write, no partly written file is left in the folder.
      EXPECT_TRUE(folder.Entries().empty());
      ASSERT_TRUE(clipboard.content);
      if (clip) {
        EXPECT_EQ(clipboard.sets, 1);
        EXPECT_EQ(PixelsOf(*clipboard.content), PixelsOf(Expected()));
      } else {
        EXPECT_EQ(clipboard.sets, 0);
        EXPECT_EQ(PixelsOf(*clipboard.content), std::vector<Pixel>{kWhite});
      }
    }
  }
}

TEST_F(CaptureOutputTest, AClipboardThatCannotBeOpenedKeepsTheFile) {
  // The file is still written, and the clipboard failure is reported as the error.
  clipboard.fail = true;
  EXPECT_EQ(ErrorOf(), u"Cannot open clipboard");
  EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kBmpName});
}

// A read in bands gives the same outputs as a whole one: every row is
// waited for before it is written, and the JPEG encoder starts on the first
// rows before the last have come.
TEST_F(CaptureOutputTest, RowsStillArrivingAreWaitedForBeforeTheyAreUsed) {
  // The whole 40x30 screen, so that rows arrive in several bands.
  const Rect box{0, 0, 40, 30};  // two batches of the JPEG encoder's rows
  overlay = Image(box.width, box.height, kLime);
  overlay.FillRect(3, 20, 30, 2, kRed);
  struct Case {
    std::int32_t format;
    bool clip;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", clipboard " << c.clip);
    settings.SaveFormat = c.format;
    settings.SaveClipBoard = c.clip;
    const std::u16string name = c.format == 1 ? kJpgName : kBmpName;
    // bandRows 0 gives the reference output that band reads must match byte for byte.
    grab.bandRows = 0;
    Capture(box);
    const auto whole = ScratchFolder::Read(folder.File(name));
    const std::vector<Pixel> wholeClipboard = c.clip ? PixelsOf(*clipboard.content) : std::vector<Pixel>{};
    std::filesystem::remove(folder.File(name));

    // Rows now arrive 8 at a time, and the fake records each wait in grab.awaited.
    grab.bandRows = 8;
    grab.awaited.clear();
    Capture(box);
    EXPECT_EQ(ScratchFolder::Read(folder.File(name)), whole);
    if (c.clip) {
      EXPECT_EQ(PixelsOf(*clipboard.content), wholeClipboard);
    }
    ASSERT_FALSE(grab.awaited.empty());
    // Only the JPEG case without clipboard checks the first wait; here it must cover exactly the
    // encoder's first 16 rows.
    if (c.format == 1 && !c.clip) {
      EXPECT_EQ(grab.awaited.front(), 16) << "the first batch alone";
    }
    std::filesystem::remove(folder.File(name));
  }
}

TEST_F(CaptureOutputTest, AReadThatFailsPartWayLeavesNoFileAndTheClipboardAlone) {
  const Rect box{0, 0, 40, 30};
  overlay = Image(box.width, box.height, kLime);
  grab.bandRows = 8;
  // With 8-row bands, the failure at row 20 comes in the third band (rows 16 to 23), after some
  // rows were already used.
  grab.failAtRow = 20;
  struct Case {
    bool file;
    std::int32_t format;
  };
  for (const Case c : {Case{true, 1}, Case{true, 2}, Case{false, 1}}) {
    SCOPED_TRACE(testing::Message() << "file " << c.file << ", format " << c.format);
    settings.SaveFile = c.file;
    settings.SaveFormat = c.format;
    try {
      Capture(box);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Text(), u"The screen cannot be read");
    }
    EXPECT_TRUE(folder.Entries().empty());
  }
  // The clipboard is turned on by the fixture, yet no case sets it, because the failed read stops
  // the whole capture.
  EXPECT_EQ(clipboard.sets, 0);
}

}  // namespace
}  // namespace vorneka
