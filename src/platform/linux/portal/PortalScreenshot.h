// The whole screen through the desktop portal's Screenshot interface, for
// Wayland desktops whose compositor lets no client read the screen itself
// (GNOME, KDE Plasma). Non-interactive and not modal: the portal takes the
// picture without asking, where the desktop allows that, and hands back a
// file:// URI of a PNG, which is decoded into an Image.
//
// The portal's file: read through a descriptor opened without following
// links, refused unless it is a regular file. It is removed afterwards only
// when it looks made for this request: owned by this user, one link, and
// written no earlier than just before the request was sent. Some desktops
// write it into the user's pictures folder; the program's own output is the
// file it writes itself, so this by-product goes too. A file that fails the
// checks is never touched.
#pragma once

#include <chrono>
#include <functional>

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "core/Image.h"
#include "platform/linux/portal/PortalRequest.h"

namespace vorneka::linuxshell {

inline constexpr const char* kScreenshotInterface = "org.freedesktop.portal.Screenshot";

class PortalScreenshot final : public QObject {
 public:
  // picture: the screen in physical pixels, opaque (alpha 0xFF), when the
  // outcome is Done; empty otherwise.
  using Done = std::function<void(PortalResult, Image picture)>;

  explicit PortalScreenshot(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  // Asks for one picture. `done` runs exactly once, from the event loop
  // (never inside Take), unless this object is destroyed first; do not
  // delete it from inside `done` (deleteLater() is fine). Several requests
  // may be under way at once.
  void Take(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Whether the portal offers Screenshot: its interface version (0 when it
  // does not, with the reason in the result's detail).
  void QueryAvailable(std::function<void(unsigned version, PortalResult)> done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  QDBusConnection bus_;
};

// Reads the picture a portal answered with (results["uri"]) and removes
// the file when it was made at or after `asked` (see above). Exposed for
// the shell's own diagnostics and for tests.
struct PortalFile {
  PortalResult result;
  Image picture;
  bool removed = false;
};
PortalFile LoadPortalFile(const QString& uri, std::chrono::system_clock::time_point asked);

}  // namespace vorneka::linuxshell
