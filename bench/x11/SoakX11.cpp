// A long run of the real Linux program on a private Xvfb, played as a user
// plays it, to show that nothing it holds grows with use. The cycles are
// mixed, in turn: Esc after arming, a small capture, a capture of nearly the
// whole screen pasted as PNG, a small capture pasted as PNG and BMP (xclip),
// another small capture; each capture writes a file (removed after the
// cycle) and fills the clipboard. The figures are read every 50 cycles,
// always after the same kind of cycle.
// Every 50 cycles it prints the program's resident memory (with its
// anonymous and shared parts), its open file descriptors, the System V
// segments it has mapped, and what the X server holds for its connections
// (xrestop: windows, pixmaps, GCs, ... and bytes); at the end the change of
// each from cycle 50 to the last. Nothing here is a test.
//
//   soak_x11 [cycles] [jpeg|bmp]     (default: 500 jpeg)
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/OverlayLooks.h"
#include "e2e/linux/PictureFiles.h"
#include "e2e/linux/Wait.h"

namespace vorneka {
namespace {

using Figures = std::map<std::string, long>;

long StatusKiB(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

long Count(const std::filesystem::path& folder) {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

long SysvMappings(int pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  long n = 0;
  while (std::getline(maps, line)) n += line.find("SYSV") != std::string::npos ? 1 : 0;
  return n;
}

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// xrestop's figures per X connection (by resource-id base), without its own.
std::map<unsigned long, Figures> ServerResources(const std::string& display) {
  std::map<unsigned long, Figures> clients;
  std::istringstream text(Output("DISPLAY=" + display + " xrestop -b -m 1 2>/dev/null"));
  std::string line;
  Figures* client = nullptr;
  bool xrestop = false;
  while (std::getline(text, line)) {
    if (!line.empty() && line[0] != '\t') {
      xrestop = line.find(" - xrestop ") != std::string::npos;
      client = nullptr;
      continue;
    }
    const auto colon = line.find(':');
    if (line.empty() || colon == std::string::npos || xrestop) continue;
    std::string key = line.substr(1, line.find_last_not_of(' ', colon - 1));
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" ~"));
    if (key == "res_base") {
      client = &clients[std::stoul(value, nullptr, 0)];
      continue;
    }
    if (client == nullptr || key == "res_mask" || value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])))
      continue;
    for (char& c : key) c = c == ' ' ? '_' : c;
    (*client)["x_" + key] = std::stol(value);
  }
  return clients;
}

// The program's connections are those that came after `before` (the
// display's clients before it started; xclip's have ended by now).
Figures Measure(e2e::CaptureScene& scene, int pid, const std::map<unsigned long, Figures>& before) {
  Figures f;
  for (const auto& [base, figures] : ServerResources(scene.Display().Name())) {
    if (before.count(base) != 0) continue;
    f["x_connections"] += 1;
    for (const auto& [key, value] : figures) f[key] += value;
  }
  f["rss_KiB"] = StatusKiB(pid, "VmRSS");
  f["anon_KiB"] = StatusKiB(pid, "RssAnon");
  f["shmem_KiB"] = StatusKiB(pid, "RssShmem");
  f["fds"] = Count("/proc/" + std::to_string(pid) + "/fd");
  f["sysv_maps"] = SysvMappings(pid);
  return f;
}

void Print(int cycle, const Figures& f, bool header) {
  if (header) {
    std::printf("%6s", "cycle");
    for (const auto& [key, value] : f) std::printf(" %14s", key.c_str());
    std::printf("\n");
  }
  std::printf("%6d", cycle);
  for (const auto& [key, value] : f) std::printf(" %14ld", value);
  std::printf("\n");
  std::fflush(stdout);
}

void Paste(e2e::CaptureScene& scene, const std::string& target) {
  const auto bytes = e2e::ClipboardBytes(scene.Display().Name(), target);
  if (!e2e::DecodeWithQt(bytes)) throw e2e::StepFailed("the clipboard's " + target + " does not decode");
}

void Cycle(e2e::CaptureScene& scene, int cycle) {
  scene.Arm();
  switch (cycle % 5) {
    case 0:
      scene.Screen().Tap({XK_Escape});
      // Gone from the screen too, so that the next arming is not taken for
      // done before it has happened.
      scene.WaitFor({1500, 900}, [](Pixel p) { return e2e::Clear(p, 1500, 900); }, "Esc closes the overlay");
      return;
    case 1:
      scene.Drag({100, 100}, {300, 200});
      std::filesystem::remove(scene.Confirm());
      return;
    case 2:
      scene.Drag({40, 40}, {scene.Display().Width() - 40, scene.Display().Height() - 40});
      std::filesystem::remove(scene.Confirm());
      Paste(scene, "image/png");
      return;
    case 3:
      scene.Drag({200, 150}, {500, 400});
      std::filesystem::remove(scene.Confirm());
      Paste(scene, "image/png");
      Paste(scene, "image/bmp");
      return;
    default:
      scene.Drag({300, 250}, {700, 500});
      std::filesystem::remove(scene.Confirm());
      return;
  }
}

}  // namespace
}  // namespace vorneka

int main(int argc, char** argv) {
  using namespace vorneka;
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 500;
  const std::string format = argc > 2 ? argv[2] : "jpeg";
  if (cycles < 50 || (format != "jpeg" && format != "bmp")) {
    std::fprintf(stderr, "usage: soak_x11 [cycles >= 50] [jpeg|bmp]\n");
    return 2;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  try {
    e2e::CaptureScene scene(false);
    scene.Program().WriteSettings(std::string("[Screenshot]\r\nSaveFile=1\r\nSaveClipboard=1\r\nSaveFormat=") +
                                  (format == "jpeg" ? "1" : "2") + "\r\n");
    const auto before = ServerResources(scene.Display().Name());
    const int pid = scene.Start().Pid();
    std::printf("soak: %d cycles, %s files and the clipboard, no compositing manager, %dx%d\n", cycles,
                format.c_str(), scene.Display().Width(), scene.Display().Height());
    Figures first;
    Figures last = Measure(scene, pid, before);
    Print(0, last, true);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
      try {
        Cycle(scene, cycle);
      } catch (const e2e::StepFailed& e) {
        const auto shot = std::filesystem::temp_directory_path() / "soak-failure.png";
        e2e::SavePng(scene.Screen().Grab({0, 0, scene.Display().Width(), scene.Display().Height()}), shot);
        throw e2e::StepFailed("cycle " + std::to_string(cycle) + " (screen in " + shot.string() + "): " + e.what());
      }
      if (cycle % 50 == 0 || cycle == cycles) {
        // The fade and the overlay's last paint are over once Esc is free
        // again; the figures are read while the program waits.
        if (!e2e::WaitUntil([&] { return !scene.Screen().KeyGrabbedElsewhere(XK_Escape, 0); }))
          throw e2e::StepFailed("Esc stays grabbed");
        last = Measure(scene, pid, before);
        Print(cycle, last, false);
        if (cycle == 50) first = last;
      }
    }
    std::printf("change from cycle 50 to %d:", cycles);
    for (const auto& [key, value] : last) std::printf(" %s %+ld", key.c_str(), value - first[key]);
    std::printf("\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soak: %s\n", e.what());
    return 1;
  }
  return 0;
}
