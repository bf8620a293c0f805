// See StandIns.h.
#include "e2e/wayland/StandIns.h"

#include <gtest/gtest.h>

#include "e2e/linux/Wait.h"

namespace vorneka::e2e {
namespace {

// Runs the program copied into the session with the runtime folder as its first argument, then
// waits for its "<name>.ready" file. A timeout records a non-fatal failure showing the program's
// "<name>.out", and the process is still returned for the caller to own.
std::unique_ptr<ChildProcess> StartAndWait(SwaySession& session, const char* program, const std::string& name,
                                           std::vector<std::string> extra) {
  std::vector<std::string> argv{session.Copy(program).string(), session.Runtime().string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  auto started = session.Start(argv, {}, {}, session.Runtime() / (name + ".out"));
  if (!WaitUntil([&] { return std::filesystem::exists(session.Runtime() / (name + ".ready")); })) {
    ADD_FAILURE() << name << " did not come: " << ReadText(session.Runtime() / (name + ".out"));
  }
  return started;
}

}  // namespace

std::unique_ptr<ChildProcess> StartPortal(SwaySession& session) {
  return StartAndWait(session, VORNEKA_STAND_IN_PORTAL, "portal", {});
}

// how follows the runtime folder as the program's second argument.
std::unique_ptr<ChildProcess> StartNotifications(SwaySession& session, const std::string& how) {
  return StartAndWait(session, VORNEKA_STAND_IN_NOTIFICATIONS, "notifications", {how});
}

}  // namespace vorneka::e2e
