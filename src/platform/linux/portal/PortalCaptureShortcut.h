// The capture hot key kept bound through GlobalShortcuts across starts.
// Asking the desktop to bind may open its own settings window (Plasma 5.27
// opens System Settings at each BindShortcuts), so it is asked only when
// the trigger differs from the one asked for last, which a one-line file
// records; any other start only reopens the session (Restore), where a
// trigger bound before, or set by the user in the desktop's settings,
// arms again. An asking that binds nothing, or that the user declines,
// reaches `nothingBound` (the shell says how to bind `vorneka --capture`).
#pragma once

#include <functional>

#include <QString>

#include "platform/linux/portal/PortalShortcuts.h"

namespace vorneka::linuxshell {

class PortalCaptureShortcut {
 public:
  // recordFile: where the trigger asked for last is kept between starts.
  PortalCaptureShortcut(PortalShortcuts& shortcuts, QString recordFile, std::function<void()> nothingBound);

  // At start and whenever the settings' hot key changes.
  void Update(const QString& description, const QString& trigger);

 private:
  PortalShortcuts& shortcuts_;
  QString record_;
  std::function<void()> nothingBound_;
};

}  // namespace vorneka::linuxshell
