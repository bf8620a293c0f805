#include "core/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Error.h"
#include "core/TextCodec.h"
#include "fakes/FailingDisk.h"
#include "fakes/ScratchFolder.h"

namespace vorneka {
namespace {

const std::u16string kName = u"Скриншот (05.03.2024 14-07-09).bmp";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Writes content in pieces, as the picture writers do.
SafeFileWriter::Produce Pieces(const std::string& content, std::size_t piece = 7) {
  return [content, piece](IByteSink& file) {
    for (std::size_t at = 0; at < content.size(); at += piece) {
      file.Write(reinterpret_cast<const std::uint8_t*>(content.data()) + at, std::min(piece, content.size() - at));
    }
  };
}

std::u16string TextOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.Text();
  }
  return u"(no error)";
}

TEST(SafeFileWriter, CreatesTheFileAndThenReplacesItWhole) {
  ScratchFolder folder;
  const std::u16string target = folder.File(kName);
  SafeFileWriter().Write(target, Pieces("first picture, the longer one"));
  EXPECT_EQ(ScratchFolder::Read(target), Bytes("first picture, the longer one"));
  SafeFileWriter().Write(target, Pieces("second"));
  EXPECT_EQ(ScratchFolder::Read(target), Bytes("second"));
  EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kName});
}

TEST(SafeFileWriter, AFullDiskLeavesNoPartialFileAndKeepsTheEarlierOne) {
  const std::string content(100000, 'x');
  for (bool earlier : {false, true}) {
    for (std::size_t room : {std::size_t(0), std::size_t(10), std::size_t(65536)}) {
      ScratchFolder folder;
      const std::u16string target = folder.File(kName);
      if (earlier) ScratchFolder::Put(target, "earlier capture");
      const std::u16string text = TextOf([&] { SafeFileWriter(FailingDisk::WithRoom(room)).Write(target, Pieces(content, 4096)); });
      EXPECT_EQ(text, u"Cannot write file \"" + target + u"\". No space left on device") << room;
      if (earlier) {
        EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kName}) << room;
        EXPECT_EQ(ScratchFolder::Read(target), Bytes("earlier capture")) << room;
      } else {
        EXPECT_TRUE(folder.Entries().empty()) << room;
      }
    }
  }
}

TEST(SafeFileWriter, AMissingFolderIsAnErrorNamingTheFile) {
  ScratchFolder folder;
  const std::u16string target = (folder.Path() / u"vanished" / kName).u16string();
  const std::u16string text = TextOf([&] { SafeFileWriter().Write(target, Pieces("picture")); });
  EXPECT_EQ(text.rfind(u"Cannot create file \"" + target + u"\".", 0), 0u) << ToUtf8(text);
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(SafeFileWriter, AProducerErrorKeepsItsTextAndRemovesTheTemporaryFile) {
  ScratchFolder folder;
  const std::u16string target = folder.File(kName);
  const std::u16string text = TextOf([&] {
    SafeFileWriter().Write(target, [](IByteSink& file) {
      file.Write(reinterpret_cast<const std::uint8_t*>("half"), 4);
      throw Error(u"JPEG encoder: broken");
    });
  });
  EXPECT_EQ(text, u"Cannot write file \"" + target + u"\". JPEG encoder: broken");
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(SafeFileWriter, ATargetThatCannotBeReplacedIsAnErrorAndStaysAsItWas) {
  // A folder of the picture's name cannot be replaced by a file.
  ScratchFolder folder;
  const std::u16string target = folder.File(kName);
  std::filesystem::create_directory(std::filesystem::path(target));
  const std::u16string text = TextOf([&] { SafeFileWriter().Write(target, Pieces("picture")); });
  EXPECT_EQ(text.rfind(u"Cannot create file \"" + target + u"\".", 0), 0u) << ToUtf8(text);
  EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kName});
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(target)));
}

// The names a picture of kName's second may take: kName, then "(2)" on.
SafeFileWriter::NameFor Numbered(const ScratchFolder& folder) {
  return [&folder](int copy) {
    if (copy == 1) return folder.File(kName);
    return folder.File(u"Скриншот (05.03.2024 14-07-09) (" + FromUtf8(std::to_string(copy)) + u").bmp");
  };
}

// What was at the names before stays there as it was, whatever it is; the
// picture takes the first free name.
TEST(SafeFileWriter, WriteNewTakesTheFirstFreeNameAndReplacesNothing) {
  ScratchFolder folder;
  const auto name = Numbered(folder);
  ScratchFolder::Put(name(1), "earlier capture");
  std::filesystem::create_directory(std::filesystem::path(name(2)));

  EXPECT_EQ(SafeFileWriter().WriteNew(name, Pieces("third")), name(3));
  EXPECT_EQ(SafeFileWriter().WriteNew(name, Pieces("fourth")), name(4));

  EXPECT_EQ(ScratchFolder::Read(name(1)), Bytes("earlier capture"));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(name(2))));
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(name(2))));
  EXPECT_EQ(ScratchFolder::Read(name(3)), Bytes("third"));
  EXPECT_EQ(ScratchFolder::Read(name(4)), Bytes("fourth"));
  EXPECT_EQ(folder.Entries().size(), 4u);
}

TEST(SafeFileWriter, WriteNewOnAFullDiskLeavesNothingAndTakesNoName) {
  ScratchFolder folder;
  const auto name = Numbered(folder);
  ScratchFolder::Put(name(1), "earlier capture");
  const std::u16string text =
      TextOf([&] { SafeFileWriter(FailingDisk::WithRoom(10)).WriteNew(name, Pieces(std::string(100000, 'x'), 4096)); });
  EXPECT_EQ(text, u"Cannot write file \"" + name(1) + u"\". No space left on device");
  EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kName});
  EXPECT_EQ(ScratchFolder::Read(name(1)), Bytes("earlier capture"));
}

TEST(SafeFileWriter, WhenEveryNameIsTakenWriteNewFailsAndLeavesNothing) {
  ScratchFolder folder;
  const std::u16string taken = folder.File(kName);
  ScratchFolder::Put(taken, "earlier capture");
  const std::u16string text =
      TextOf([&] { SafeFileWriter().WriteNew([&](int) { return taken; }, Pieces("picture")); });
  EXPECT_EQ(text, u"Cannot create file \"" + taken + u"\". File exists");
  EXPECT_EQ(folder.Entries(), std::vector<std::u16string>{kName});
  EXPECT_EQ(ScratchFolder::Read(taken), Bytes("earlier capture"));
}

// The program ends (killed, crashed) in the middle of a write, so no
// destructor of the writer's runs: the system itself leaves nothing of the
// new file (Linux: it never had a name; Windows: it was marked for deletion
// until it got one). Where the death test runs the test again in a new
// process (Windows), that process must write into the same folder, so the
// folder is a fixed one in the working folder, which is the build tree's.
TEST(SafeFileWriter, AProgramEndedInTheMiddleOfAWriteLeavesNothing) {
  namespace fs = std::filesystem;
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing" : "a new picture");
    const fs::path folder = fs::current_path() / (replace ? "ended-write-replace" : "ended-write-new");
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::u16string settings = (folder / "Settings.ini").u16string();
    if (replace) ScratchFolder::Put(settings, "old");
    const SafeFileWriter::Produce halfThenEnd = [](IByteSink& file) {
      const std::string half(1 << 20, 'x');
      file.Write(reinterpret_cast<const std::uint8_t*>(half.data()), half.size());
      std::_Exit(9);
    };
    EXPECT_EXIT(
        {
          if (replace) {
            SafeFileWriter().Write(settings, halfThenEnd);
          } else {
            SafeFileWriter().WriteNew([&](int) { return (folder / kName).u16string(); }, halfThenEnd);
          }
        },
        testing::ExitedWithCode(9), "");
    std::vector<std::u16string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().u16string());
    if (replace) {
      EXPECT_EQ(left, std::vector<std::u16string>{u"Settings.ini"});
      EXPECT_EQ(ScratchFolder::Read(settings), Bytes("old"));
    } else {
      EXPECT_TRUE(left.empty());
    }
    fs::remove_all(folder);
  }
}

// A file planted at the name a writer once used for its temporary file: the
// picture must not go into it (its owner could read it), and it stays.
TEST(SafeFileWriter, AFileAtAPredictableTemporaryNameIsNeitherUsedNorRemoved) {
  ScratchFolder folder;
  const std::u16string picture = folder.File(kName);
  const std::u16string settings = folder.File(u"Settings.ini");
  for (const std::u16string& name : {picture, settings}) ScratchFolder::Put(name + u".tmp", "");
  SafeFileWriter().WriteNew(Numbered(folder), Pieces("new picture"));
  SafeFileWriter().Write(settings, Pieces("[Main]"));
  EXPECT_EQ(ScratchFolder::Read(picture), Bytes("new picture"));
  EXPECT_EQ(ScratchFolder::Read(settings), Bytes("[Main]"));
  for (const std::u16string& name : {picture, settings}) EXPECT_TRUE(ScratchFolder::Read(name + u".tmp").empty());
  EXPECT_EQ(folder.Entries(),
            (std::vector<std::u16string>{u"Settings.ini", u"Settings.ini.tmp", kName, kName + u".tmp"}));
}

}  // namespace
}  // namespace vorneka
