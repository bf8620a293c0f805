// TrayHostWatch for a build without Qt's D-Bus module: no status-notifier
// host can be asked about, so the icon is made at once and Qt docks it into
// whatever tray it can, whenever one comes; only the display's own tray
// tells whether the session has none at start.
#include "platform/linux/common/TrayHostWatch.h"

#include <QTimer>

#include <utility>

namespace vorneka::linuxshell {

TrayHostWatch::TrayHostWatch(IDisplayTray* displayTray, std::function<void()> found,
                             std::function<void()> absentAtStart)
    : displayTray_(displayTray), found_(std::move(found)), absentAtStart_(std::move(absentAtStart)) {
  QTimer::singleShot(0, this, &TrayHostWatch::Look);
}

TrayHostWatch::~TrayHostWatch() = default;

void TrayHostWatch::Found() {
  done_ = true;
  found_();
}

void TrayHostWatch::Look() {
  if (done_) return;
  if (displayTray_ && !displayTray_->Present()) absentAtStart_();
  Found();
}

}  // namespace vorneka::linuxshell
