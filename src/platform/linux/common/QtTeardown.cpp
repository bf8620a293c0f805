// See QtTeardown.h.
#include "platform/linux/common/QtTeardown.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace vorneka::linuxshell {

int EndBeforeQtTeardown(int status) {
  // Only Wayland skips the teardown. _Exit runs no destructors or atexit handlers, so stdio
  // buffers are flushed first.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace vorneka::linuxshell
