// The single-instance channel between a starting copy and the running one:
// the exchange, and that neither end waits on the other beyond its deadline.
#include "platform/linux/common/InstanceChannel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include "fakes/ScratchFolder.h"
#include "platform/linux/common/InstanceGuard.h"

namespace vorneka::linuxshell {
namespace {

using namespace std::chrono_literals;

// The running copy's side of one exchange: waits for the request, answers.
std::optional<std::string> ServeOne(InstanceChannelServer& server, const std::string& answer) {
  pollfd p{server.Fd(), POLLIN, 0};
  if (poll(&p, 1, 20000) != 1) return std::nullopt;
  const int fd = server.Accept();
  if (fd < 0) return std::nullopt;
  InstancePeer peer(fd);
  for (;;) {
    pollfd q{peer.Fd(), POLLIN, 0};
    if (poll(&q, 1, 20000) != 1) return std::nullopt;
    const InstancePeer::Progress progress = peer.Read();
    if (progress == InstancePeer::Progress::kFailed) return std::nullopt;
    if (progress == InstancePeer::Progress::kComplete) break;
  }
  peer.Answer(answer);
  return peer.Request();
}

// A connected socket pair standing for the peers' two ends.
struct Pair {
  int ends[2] = {-1, -1};
  Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0); }
  ~Pair() {
    if (ends[1] >= 0) close(ends[1]);
  }
  void Send(const std::string& bytes) const {
    EXPECT_EQ(send(ends[1], bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  }
};

// A client connection to path, made without waiting (-1 when the backlog
// takes no more).
int ConnectNow(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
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

// A running copy that is stopped (or stuck) takes no connection: once its
// backlog is full a blocking connect would wait for ever. The asking copy
// gives up at its deadline, whether its connection was queued or refused.
TEST(InstanceChannel, AStoppedCopyCostsTheAskerNoMoreThanItsDeadline) {
  ScratchFolder folder;
  const std::string path = InstanceChannelPath((folder.Path() / "lock").string());
  InstanceChannelServer server(path);  // listens, never accepts
  ASSERT_GE(server.Fd(), 0);
  std::vector<int> queued;
  for (int fd = ConnectNow(path); fd >= 0 && queued.size() < 64; fd = ConnectNow(path)) queued.push_back(fd);
  ASSERT_LT(queued.size(), 64u) << "the backlog never filled";
  // In a child, so that a wait for ever ends the child (SIGALRM), not the run.
  EXPECT_EXIT(
      {
        alarm(20);
        _exit(AskRunningCopy(path, kCaptureRequest, 300ms) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  // With room in the backlog the connection is queued, and the answer it
  // waits for never comes either.
  close(queued.back());
  queued.pop_back();
  EXPECT_EXIT(
      {
        alarm(20);
        _exit(AskRunningCopy(path, kCaptureRequest, 300ms) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  for (const int fd : queued) close(fd);
}

// The running copy reads a request as its bytes arrive, never waiting for
// the rest; a line longer than any request, or a peer that leaves before
// its line ends, fails.
TEST(InstancePeer, ReadsWhatHasArrivedWithoutWaiting) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // sent one by one, each followed by a Read
    std::vector<InstancePeer::Progress> progress;
    bool closeAfter;  // the sender leaves after the pieces
  };
  using P = InstancePeer::Progress;
  const Case cases[] = {
      {"whole", {"capture\n"}, {P::kComplete}, false},
      {"in pieces", {"cap", "", "ture\n"}, {P::kWaiting, P::kWaiting, P::kComplete}, false},
      {"nothing yet", {""}, {P::kWaiting}, false},
      {"left mid-line", {"capt"}, {P::kWaiting}, true},
      {"too long", {std::string(100, 'x')}, {P::kFailed}, false},
  };
  for (const Case& c : cases) {
    Pair pair;
    InstancePeer peer(pair.ends[0]);
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      if (!c.pieces[i].empty()) pair.Send(c.pieces[i]);
      EXPECT_EQ(peer.Read(), c.progress[i]) << c.name << " piece " << i;
    }
    if (c.closeAfter) {
      close(pair.ends[1]);
      pair.ends[1] = -1;
      EXPECT_EQ(peer.Read(), P::kFailed) << c.name;
    }
    if (c.progress.back() == P::kComplete) {
      EXPECT_EQ(peer.Request(), "capture") << c.name;
    }
  }
}

// The running copy's end inside a Qt loop of the test's own.
class InstanceRequestsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    requests.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  int argc = 1;
  char name[5] = "test";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
  ScratchFolder folder;
  const std::string path = InstanceChannelPath((folder.Path() / "lock").string());
  std::optional<InstanceRequests> requests;
};

// The running copy's loop with peers that connect and say nothing: a real
// request among them is answered at once and arms once, and each silent
// peer is let go after its deadline.
TEST_F(InstanceRequestsTest, SilentPeersNeitherDelayARequestNorStayForEver) {
  int armed = 0;
  requests.emplace(path, InstanceRequests::Actions{{kCaptureRequest, [&] { ++armed; }}});
  ASSERT_TRUE(requests->Listening());

  std::vector<int> silent;
  for (int i = 0; i < 7; ++i) {
    const int fd = ConnectNow(path);
    ASSERT_GE(fd, 0);
    silent.push_back(fd);
  }
  const auto pumpUntil = [](const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  };
  // The 5 s --capture promises: a loop that waited out each silent peer's
  // second in turn would answer too late.
  auto asked = std::async(std::launch::async, [&] { return AskRunningCopy(path, kCaptureRequest, 5s); });
  ASSERT_TRUE(pumpUntil([&] { return asked.wait_for(0s) == std::future_status::ready && armed > 0; }));
  EXPECT_EQ(asked.get(), std::string(kDoneAnswer));
  EXPECT_EQ(armed, 1);

  for (const int fd : silent) {
    char c = 0;
    EXPECT_TRUE(pumpUntil([&] { return recv(fd, &c, 1, MSG_DONTWAIT) == 0; })) << "the running copy let go";
    close(fd);
  }
}

// Each request the copy knows runs its own action, once, after its answer;
// a request it does not know is answered so and runs nothing.
TEST_F(InstanceRequestsTest, EachRequestRunsItsOwnAction) {
  std::vector<std::string> ran;
  InstanceRequests::Actions actions;
  for (const char* request : {kCaptureRequest, kSettingsRequest, kAboutRequest, kQuitRequest}) {
    actions.emplace(request, [&ran, request] { ran.emplace_back(request); });
  }
  requests.emplace(path, std::move(actions));
  ASSERT_TRUE(requests->Listening());

  struct Case {
    std::string request;
    std::string answer;
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"settings", kDoneAnswer, {"settings"}},
      {"about", kDoneAnswer, {"about"}},
      {"quit", kDoneAnswer, {"quit"}},
      {"capture", kDoneAnswer, {"capture"}},
      {"exit", "unknown request", {}},
      {"Settings", "unknown request", {}},
  };
  for (const Case& c : cases) {
    ran.clear();
    auto asked = std::async(std::launch::async, [&] { return AskRunningCopy(path, c.request, 5s); });
    QElapsedTimer waited;
    waited.start();
    while (asked.wait_for(0s) != std::future_status::ready && waited.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(asked.get(), c.answer) << c.request;
    // The action runs from the loop after the answer.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ran, c.ran) << c.request;
  }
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
