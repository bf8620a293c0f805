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
// checks is never touched. A picture asked for and then given up (the user
// abandoned the arming while the desktop still asked) is not read when it
// comes: its file goes, under stricter checks (see RemoveUnwantedPortalFile).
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

  static constexpr std::chrono::milliseconds kNoTimeLimit = std::chrono::milliseconds::max();

  explicit PortalScreenshot(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  // Asks for one picture. `done` runs exactly once, from the event loop
  // (never inside Take), unless this object is destroyed or the request
  // abandoned first; do not delete it from inside `done` (deleteLater() is
  // fine). Several requests may be under way at once. With kNoTimeLimit the
  // answer is waited for as long as the portal is on the bus.
  void Take(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Gives up every request under way: their `done` never runs, and an
  // answer that comes later has its file removed, unread. The requests
  // stay open on the portal's side: closing them would lose that answer
  // while the desktop may still write the file.
  void Abandon();

  // Whether the portal offers Screenshot: its interface version (0 when it
  // does not, with the reason in the result's detail).
  void QueryAvailable(std::function<void(unsigned version, PortalResult)> done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  QDBusConnection bus_;
  unsigned asked_ = 0;      // requests made
  unsigned abandoned_ = 0;  // requests up to this one are given up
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

// Removes the file of an answer nobody wants any more, when it is plainly
// the portal's by-product for this user: a local regular file, not a link,
// with one link, owned by this user and written no earlier than just before
// the request, in a folder that is the user's own (owned by the user and
// writable by no one else). Only that name in that folder is removed. True
// when it was.
bool RemoveUnwantedPortalFile(const QString& uri, std::chrono::system_clock::time_point asked);

}  // namespace vorneka::linuxshell
