// The single-instance channel between a starting copy and the running one.
#include "platform/linux/common/InstanceChannel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

#include "fakes/ScratchFolder.h"

namespace vorneka::linuxshell {
namespace {

using namespace std::chrono_literals;

// The running copy's side of one exchange: waits for the request, answers.
std::optional<std::string> ServeOne(InstanceChannelServer& server, const std::string& answer) {
  pollfd p{server.Fd(), POLLIN, 0};
  if (poll(&p, 1, 20000) != 1) return std::nullopt;
  std::optional<std::string> request = server.Accept();
  if (request) server.Answer(answer);
  return request;
}

TEST(InstanceChannel, RequestReachesTheRunningCopyAndItsAnswerComesBack) {
  ScratchFolder folder;
  const std::string path = InstanceChannelPath((folder.Path() / "lock").string());
  InstanceChannelServer server(path);
  ASSERT_GE(server.Fd(), 0);
  auto asked = std::async(std::launch::async, [&] { return AskRunningCopy(path, kCaptureRequest, 20s); });
  EXPECT_EQ(ServeOne(server, kDoneAnswer), std::string(kCaptureRequest));
  EXPECT_EQ(asked.get(), std::string(kDoneAnswer));
}

// A copy that died leaves its socket file; the next copy to hold the lock
// takes the place, and a request asked before it listens still arrives.
TEST(InstanceChannel, SocketLeftByADeadCopyIsReplaced) {
  ScratchFolder folder;
  const std::string path = InstanceChannelPath((folder.Path() / "lock").string());
  {
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(dead);  // the file stays, nobody listens
  }
  auto asked = std::async(std::launch::async, [&] { return AskRunningCopy(path, kCaptureRequest, 20s); });
  InstanceChannelServer server(path);
  ASSERT_GE(server.Fd(), 0);
  EXPECT_EQ(ServeOne(server, kDoneAnswer), std::string(kCaptureRequest));
  EXPECT_EQ(asked.get(), std::string(kDoneAnswer));
}

TEST(InstanceChannel, NobodyListeningGivesNoAnswer) {
  ScratchFolder folder;
  EXPECT_EQ(AskRunningCopy(InstanceChannelPath((folder.Path() / "lock").string()), kCaptureRequest, 50ms),
            std::nullopt);
}

// The socket goes with the copy that made it.
TEST(InstanceChannel, SocketFileGoesWithTheServer) {
  ScratchFolder folder;
  const std::string path = InstanceChannelPath((folder.Path() / "lock").string());
  { InstanceChannelServer server(path); }
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vorneka::linuxshell
