// The start's question to KWin's ScreenShot2 (KWinScreenShot::AskGranted)
// against a stand-in KWin on a private bus: asked without waiting, it is
// answered from the event loop once KWin answers, true only for a picture.
#include <unistd.h>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QTimer>

#include "platform/linux/portal/KWinScreenShot.h"
#include "portal/PrivateBus.h"

namespace vorneka::portaltest {
namespace {

using namespace std::chrono_literals;

// Owns org.kde.KWin and keeps each CaptureArea for the test to answer.
class StandInKWin final : public QDBusVirtualObject {
 public:
  explicit StandInKWin(QDBusConnection bus) : bus_(std::move(bus)) {
    bus_.registerVirtualObject(QStringLiteral("/org/kde/KWin/ScreenShot2"), this);
    bus_.registerService(QStringLiteral("org.kde.KWin"));
  }
  ~StandInKWin() override {
    bus_.unregisterService(QStringLiteral("org.kde.KWin"));
    bus_.unregisterObject(QStringLiteral("/org/kde/KWin/ScreenShot2"));
  }

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    if (message.member() != QLatin1String("CaptureArea")) return false;
    message.setDelayedReply(true);
    asked.push_back(message);
    return true;
  }

  // As KWin answers: the picture's description, then its pixels into the
  // caller's pipe.
  void AnswerWithPicture(const QDBusMessage& call) {
    const QVariantMap results{{QStringLiteral("width"), 1u}, {QStringLiteral("height"), 1u},
                              {QStringLiteral("stride"), 4u}, {QStringLiteral("format"), 4u}};
    bus_.send(call.createReply(QVariant(results)));
    const auto pipe = qdbus_cast<QDBusUnixFileDescriptor>(call.arguments().value(5));
    const char pixel[4] = {1, 2, 3, 0};
    EXPECT_EQ(write(pipe.fileDescriptor(), pixel, sizeof pixel), ssize_t(sizeof pixel));
  }
  // As KWin answers a program its desktop entry does not name.
  void Refuse(const QDBusMessage& call) {
    bus_.send(call.createErrorReply(QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized"),
                                    QStringLiteral("The process is not authorized to take a screenshot")));
  }

  std::vector<QDBusMessage> asked;

 private:
  QDBusConnection bus_;
};

class KWinScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(bus_.Address().isEmpty()) << bus_.Failure().toStdString();
    service_ = bus_.Connect(QStringLiteral("kwin"));
    client_ = bus_.Connect(QStringLiteral("client"));
    ASSERT_TRUE(service_.isConnected() && client_.isConnected());
  }

  PrivateBus bus_;
  QDBusConnection service_{QString()};
  QDBusConnection client_{QString()};
};

TEST_F(KWinScreenShotTest, AnsweredOnlyOnceKWinAnswersAndTrueForAPicture) {
  for (const bool picture : {true, false}) {
    SCOPED_TRACE(picture ? "a picture" : "refused");
    StandInKWin kwin(service_);
    QObject context;
    std::optional<bool> granted;
    linuxshell::KWinScreenShot(client_).AskGranted(&context, [&](bool g) { granted = g; });
    // The event loop runs on while KWin keeps its answer.
    ASSERT_TRUE(WaitFor([&] { return !kwin.asked.empty(); }));
    bool served = false;
    QTimer::singleShot(0, [&] { served = true; });
    ASSERT_TRUE(WaitFor([&] { return served; }));
    EXPECT_FALSE(granted.has_value());
    const QDBusMessage& call = kwin.asked.front();
    EXPECT_EQ(call.arguments().value(2).toUInt(), 1u);
    EXPECT_EQ(call.arguments().value(3).toUInt(), 1u);
    if (picture)
      kwin.AnswerWithPicture(call);
    else
      kwin.Refuse(call);
    ASSERT_TRUE(WaitFor([&] { return granted.has_value(); }));
    EXPECT_EQ(*granted, picture);
  }
}

TEST_F(KWinScreenShotTest, FalseWithoutKWin) {
  QObject context;
  std::optional<bool> granted;
  linuxshell::KWinScreenShot(client_).AskGranted(&context, [&](bool g) { granted = g; });
  EXPECT_FALSE(granted.has_value());  // never from inside the call
  ASSERT_TRUE(WaitFor([&] { return granted.has_value(); }));
  EXPECT_FALSE(*granted);
}

}  // namespace
}  // namespace vorneka::portaltest
