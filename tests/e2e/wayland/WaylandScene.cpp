// See WaylandScene.h.
#include "e2e/wayland/WaylandScene.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/Pattern.h"
#include "e2e/linux/Wait.h"
#include "fakes/ScratchFolder.h"

namespace vorneka::e2e {

// Member order matters here: programFolder_ is declared before folder_, so the scratch folder
// exists before folder_ takes its path. The program is copied and Settings.ini written before the
// ownership loop, so both are handed to the test user along with the folder itself.
WaylandScene::WaylandScene(int scale, const std::string& settings, const std::vector<std::string>& configLines)
    : folder_(programFolder_.Path()) {
  std::filesystem::copy_file(VORNEKA_PROGRAM, Program());
  if (!settings.empty()) ScratchFolder::Put(folder_ / "Settings.ini", settings);
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) SwaySession::GiveToTestUser(entry.path());
  SwaySession::GiveToTestUser(folder_);
  std::vector<std::string> lines;
  for (std::string line : configLines) {
    const auto at = line.find("{program}");
    // 9 is the length of "{program}"; only the first occurrence in each line is replaced.
    if (at != std::string::npos) line.replace(at, 9, Program().string());
    lines.push_back(line);
  }
  // Sway starts only now, once its extra lines hold the program's real path.
  session_ = std::make_unique<SwaySession>(scale, lines);
  Image pattern(SwaySession::kWidth, SwaySession::kHeight);
  for (int y = 0; y < pattern.Height(); ++y) {
    for (int x = 0; x < pattern.Width(); ++x) pattern.At(x, y) = PatternAt(x, y);
  }
  session_->Wallpaper(pattern);
}

std::string WaylandScene::Log() const {
  // Every copy started through StartProgram writes to this one file, so the text holds the output
  // of all copies.
  std::ifstream in(session_->Runtime() / "vorneka.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<ChildProcess> WaylandScene::StartProgram(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{Program().string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The copy runs in folder_, where Screenshots looks for its files.
  return session_->Start(argv, environment_, folder_, session_->Runtime() / "vorneka.log");
}

void WaylandScene::Start() {
  process_ = StartProgram();
  const auto channel = session_->Runtime() / "VornekaInstanceLock.socket";
  // The wait ends either when the lock socket appears or when the process dies. The second Running
  // check turns both a timeout and an early exit into the throw.
  if (!WaitUntil([&] { return std::filesystem::exists(channel) || !process_->Running(); }) || !process_->Running()) {
    throw std::runtime_error("the program did not start:\n" + Log());
  }
}

void WaylandScene::WaitDimmed() {
  WaitFor(kOpenScreen, [](Pixel p, Point at) { return Dimmed(p, at.x, at.y); }, "the overlay dims the screen");
}

void WaylandScene::Arm() {
  const auto command = StartProgram({"--capture"});
  // The copy must end with 0 before the dimming is checked.
  if (command->WaitForExit(kTimeout) != 0) throw std::runtime_error("--capture did not end with 0:\n" + Log());
  WaitDimmed();
}

void WaylandScene::WaitFor(Point at, const std::function<bool(Pixel, Point)>& look, const char* what) {
  Pixel seen = 0;
  // seen keeps the last pixel sampled, so the message reports what the screen actually showed.
  if (WaitUntil([&] { return look(seen = session_->PixelAt(at.x, at.y), at); })) return;
  std::ostringstream message;
  message << what << ": pixel (" << at.x << ", " << at.y << ") stayed " << std::hex << ColourOf(seen) << "\n"
          << Log();
  throw std::runtime_error(message.str());
}

// Physical pixels become logical ones by integer division: at scale 2, (300, 200) becomes (150,
// 100), and an odd coordinate is truncated.
void WaylandScene::MoveTo(Point at) { session_->MoveTo(at.x / session_->Scale(), at.y / session_->Scale()); }

void WaylandScene::Drag(Point from, Point to, Point layout) {
  MoveTo(from);
  // The guide line is checked at y 1000, well away from the cursor at from.
  WaitFor({from.x, 1000}, [](Pixel p, Point) { return Whitish(p); }, "the vertical guide line follows the cursor");
  session_->Button(true);
  const int scale = session_->Scale();
  // For (100, 100) to (300, 200) at scale 1, the glide passes through (200, 150) before reaching
  // (300, 200).
  session_->Glide((from.x + to.x) / 2 / scale, (from.y + to.y) / 2 / scale, layout);
  session_->Glide(to.x / scale, to.y / scale, layout);
  // Half-way down the frame's right edge: the cursor's own picture is drawn
  // into the screen where it stands.
  WaitFor({to.x, (from.y + to.y) / 2}, [](Pixel p, Point) { return Reddish(p); },
          "the frame's right edge reaches the cursor");
  // In the height read-out's black box, left of its text: the overlay
  // draws its read-outs at the output's scale (the box 21 x scale high,
  // 5 x scale from the edge and from the line).
  const Point readout{7 * scale, to.y - 24 * scale};
  // For to.y 200, this samples (7, 176) at scale 1 and (14, 152) at scale 2.
  WaitFor(readout, [](Pixel p, Point) { return BlueOf(p) < 55; }, "the height read-out at the output's scale");
  session_->Button(false);
  WaitFor(readout, [](Pixel p, Point) { return BlueOf(p) >= 55; }, "the release fixes the selection: read-outs gone");
}

void WaylandScene::Draw(Point cursor, const std::vector<Point>& points) {
  session_->Shift(true);
  for (const Point p : points) {
    MoveTo(p);
    // Half-way along the stroke, away from the cursor's picture.
    const Point middle{(cursor.x + p.x) / 2, (cursor.y + p.y) / 2};
    // Each stroke must show red before the next move, so strokes never overlap unchecked.
    WaitFor(middle, [](Pixel shown, Point) { return Reddish(shown); }, "the pen draws to the cursor");
    cursor = p;
  }
  session_->Shift(false);
}

std::vector<std::filesystem::path> WaylandScene::Screenshots() const {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    // A file counts only if its name starts with "Скриншот (" and it has a .jpg or .bmp extension.
    if (name.rfind("Скриншот (", 0) == 0 && (ext == ".jpg" || ext == ".bmp")) found.push_back(entry.path());
  }
  return found;
}

std::filesystem::path WaylandScene::Confirm(Pixel (*wallpaper)(int, int)) {
  session_->Type({"-k", "Return"});
  std::filesystem::path file;
  if (!WaitUntil([&] {
        const auto files = Screenshots();
        // The file is taken only while exactly one screenshot exists, and it stays set once found.
        if (files.size() == 1) file = files.front();
        return !file.empty();
      })) {
    throw std::runtime_error("Enter writes no file:\n" + Log());
  }
  // Callers that changed the wallpaper pass its function here; otherwise the overlay's closing
  // would never be seen.
  WaitFor(kOpenScreen, [&](Pixel p, Point at) { return ColourOf(p) == ColourOf(wallpaper(at.x, at.y)); },
          "the overlay closes");
  return file;
}

}  // namespace vorneka::e2e
