// The stand-in desktop services of the Wayland end-to-end tests, started
// on a session's bus as its user: the portal (StandInPortalMain.cpp) and
// the notification service (../linux/StandInNotificationsMain.cpp). Each writes its
// files into the session's runtime folder; each is started and waited for
// until it owns its name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/linux/ChildProcess.h"
#include "e2e/wayland/SwaySession.h"

namespace vorneka::e2e {

std::unique_ptr<ChildProcess> StartPortal(SwaySession& session);

// how: "answer" or "never" (see StandInNotificationsMain.cpp).
std::unique_ptr<ChildProcess> StartNotifications(SwaySession& session, const std::string& how);

// What the notification service was handed so far, one line each.
inline std::string Notifications(SwaySession& session) {
  return ReadText(session.Runtime() / "notifications.log");
}

}  // namespace vorneka::e2e
