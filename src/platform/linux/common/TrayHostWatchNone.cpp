// TrayHostWatch for a build without Qt's D-Bus module: no host can be asked
// about, so the icon is made at once and Qt finds what tray it can.
#include "platform/linux/common/TrayHostWatch.h"

#include <QTimer>

#include <utility>

namespace vorneka::linuxshell {

TrayHostWatch::TrayHostWatch(std::function<void()> found, std::function<void()> absentAtStart)
    : found_(std::move(found)), absentAtStart_(std::move(absentAtStart)) {
  QTimer::singleShot(0, this, &TrayHostWatch::Look);
}

TrayHostWatch::~TrayHostWatch() = default;

void TrayHostWatch::Look() {
  if (std::exchange(done_, true)) return;
  found_();
}

}  // namespace vorneka::linuxshell
