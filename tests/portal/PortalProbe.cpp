// Asks the session bus's real desktop portal for the screen and for
// GlobalShortcuts through the program's clients, and prints what came back,
// one key=value a line, for real-portal.sh. Argument: the colour (RRGGBB,
// hexadecimal) every pixel of the screen is expected to have.
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>

#include "platform/linux/portal/PortalScreenshot.h"
#include "platform/linux/portal/PortalShortcuts.h"

using namespace vorneka;
using namespace vorneka::linuxshell;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const Pixel expected = argc > 1 ? Pixel(std::strtoul(argv[1], nullptr, 16)) : 0;
  PortalScreenshot screenshot;
  PortalShortcuts shortcuts([] {});
  int pending = 3;
  auto step = [&] {
    std::fflush(stdout);
    if (--pending == 0) app.quit();
  };
  screenshot.QueryAvailable([&](unsigned version, PortalResult) {
    std::printf("screenshot_version=%u\n", version);
    step();
  });
  screenshot.Take([&](PortalResult result, Image picture) {
    long mismatched = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) mismatched += ColourOf(picture.At(x, y)) != ColourOf(expected);
    }
    std::printf("screenshot=%s\ndetail=%s\nwidth=%d\nheight=%d\nmismatched=%ld\n", OutcomeName(result.outcome),
                qPrintable(result.detail), picture.Width(), picture.Height(), mismatched);
    step();
  });
  shortcuts.QueryAvailable([&](unsigned version, PortalResult result) {
    std::printf("shortcuts_version=%u\nshortcuts=%s\n", version, OutcomeName(result.outcome));
    step();
  });
  return app.exec();
}
