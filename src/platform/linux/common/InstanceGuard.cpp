// See InstanceGuard.h.
#include "platform/linux/common/InstanceGuard.h"

#include <unistd.h>

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include "core/TextCodec.h"
#include "forms/App/SingleInstance.h"
#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {
namespace {

// What --capture and the other requests promise their caller: an answer
// within this.
constexpr std::chrono::seconds kAnswerTime{5};
// A connection's request arrives at once from a copy of ours; one that
// says nothing for this long is dropped.
constexpr int kPeerDeadlineMs = 1000;
// Connections open at once; further ones wait in the socket's backlog.
constexpr std::size_t kMaxPeers = 8;

}  // namespace

InstanceGuard::InstanceGuard(const std::string& runtimeDir)
    : lock_(ChooseInstanceFolder(runtimeDir, "/tmp", getuid()), ToUtf8(kSingleInstanceName)) {
  if (!lock_.Problem().empty()) std::fprintf(stderr, "%s\n", lock_.Problem().c_str());
}

int InstanceGuard::HandOver(const char* request) const {
  if (AskRunningCopy(InstanceChannelPath(lock_.Path()), request, kAnswerTime) == kDoneAnswer) return 0;
  std::fprintf(stderr, "vorneka: the running copy did not answer the %s request\n", request);
  return 1;
}

std::string InstanceGuard::ChannelPath() const {
  return lock_.GetState() == InstanceLock::State::kHeld ? InstanceChannelPath(lock_.Path()) : std::string();
}

void InstanceGuard::WarnSecondCopy() {
  // The text's CR LF is a Windows line break; Qt breaks lines at LF.
  QString text = ToQString(kSingleInstanceText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Warning, ToQString(kSingleInstanceCaption), text, QMessageBox::Ok);
  box.exec();
}

struct InstanceRequests::Peer {
  explicit Peer(int fd) : channel(fd), notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {}
  InstancePeer channel;
  std::unique_ptr<QSocketNotifier> notifier;
};

InstanceRequests::InstanceRequests(const std::string& path, Actions actions)
    : server_(path), actions_(std::move(actions)) {
  if (server_.Fd() < 0) return;
  listener_ = std::make_unique<QSocketNotifier>(server_.Fd(), QSocketNotifier::Read);
  QObject::connect(listener_.get(), &QSocketNotifier::activated, [this] { AcceptWaiting(); });
}

InstanceRequests::~InstanceRequests() = default;

void InstanceRequests::AcceptWaiting() {
  while (peers_.size() < kMaxPeers) {
    const int fd = server_.Accept();
    if (fd < 0) break;
    auto peer = std::make_unique<Peer>(fd);
    QSocketNotifier* notifier = peer->notifier.get();
    QObject::connect(notifier, &QSocketNotifier::activated, [this, fd] { Read(fd); });
    // Dropped with the notifier when the peer goes first.
    QTimer::singleShot(kPeerDeadlineMs, notifier, [this, fd] { Drop(fd); });
    peers_.emplace(fd, std::move(peer));
  }
  // Full: the next connections wait in the backlog until a peer goes.
  listener_->setEnabled(peers_.size() < kMaxPeers);
}

void InstanceRequests::Read(int fd) {
  const auto found = peers_.find(fd);
  if (found == peers_.end()) return;
  InstancePeer& channel = found->second->channel;
  switch (channel.Read()) {
    case InstancePeer::Progress::kWaiting:
      return;
    case InstancePeer::Progress::kFailed:
      Drop(fd);
      return;
    case InstancePeer::Progress::kComplete: {
      const auto action = actions_.find(channel.Request());
      const bool known = action != actions_.end();
      channel.Answer(known ? kDoneAnswer : "unknown request");
      Drop(fd);
      if (known) QTimer::singleShot(0, listener_.get(), action->second);
      return;
    }
  }
}

void InstanceRequests::Drop(int fd) {
  const auto found = peers_.find(fd);
  if (found == peers_.end()) return;
  // Called from the peer's own notifier or timer: the notifier goes once
  // that call has returned.
  std::unique_ptr<QSocketNotifier> notifier = std::move(found->second->notifier);
  notifier->setEnabled(false);
  notifier.release()->deleteLater();
  peers_.erase(found);
  if (listener_) {
    listener_->setEnabled(true);
    AcceptWaiting();  // connections that waited in the backlog
  }
}

}  // namespace vorneka::linuxshell
