// What scripts/demo runs: one whole capture on a virtual display, for a
// newcomer without a desktop. The program (a copy, in <out>/program) is
// armed with Ctrl+P over the test pattern, a region is dragged, strokes are
// drawn with Shift, and Enter writes the screenshot into <out>. Pictures of
// the screen while the overlay is up are saved beside it.
// Usage: vorneka_demo <out folder>
#include <cstdio>
#include <filesystem>

#include "e2e/linux/CaptureScene.h"
#include "e2e/linux/PictureFiles.h"

int main(int argc, char** argv) {
  using namespace vorneka;
  using namespace vorneka::e2e;
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorneka_demo <out folder>\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(out);
  try {
    CaptureScene scene(false, out / "program");
    // Screenshots straight into the out folder, as JPEG (the default).
    scene.Program().WriteSettings("[Screenshot]\r\nSavePath=" + out.string() + "/\r\n");
    const Rect screen{0, 0, scene.Display().Width(), scene.Display().Height()};

    std::printf("demo: starting the program on the virtual display %s\n", scene.Display().Name().c_str());
    scene.Start();
    std::printf("demo: Ctrl+P\n");
    scene.Arm();
    SavePng(scene.Screen().Grab(screen), out / "overlay-aiming.png");
    std::printf("demo: dragging from (100, 100) to (300, 200)\n");
    scene.Drag({100, 100}, {300, 200});
    std::printf("demo: drawing with Shift held\n");
    scene.Draw({300, 200}, {{150, 120}, {250, 180}});
    SavePng(scene.Screen().Grab(screen), out / "overlay-drawing.png");
    std::printf("demo: Enter\n");
    const std::filesystem::path file = scene.Confirm(out);
    std::printf("\ndemo: done. In %s:\n  %s  the screenshot the program wrote\n"
                "  overlay-aiming.png   the screen after Ctrl+P\n"
                "  overlay-drawing.png  the screen with the selection and the strokes\n"
                "  program/             the program's copy and its Settings.ini\n",
                out.c_str(), file.filename().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo: failed: %s\n", error.what());
    return 1;
  }
}
