// The GlobalShortcuts portal client against the stand-in portal.
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/linux/portal/PortalCaptureShortcut.h"
#include "platform/linux/portal/PortalShortcuts.h"
#include "portal/PrivateBus.h"
#include "portal/StandInPortal.h"

namespace vorneka::portaltest {
namespace {

using linuxshell::PortalOutcome;
using linuxshell::PortalResult;
using linuxshell::PortalShortcuts;

// Tests the GlobalShortcuts client, PortalShortcuts, and its capture wrapper,
// PortalCaptureShortcut, against a StandInPortal that owns the portal's name on a PrivateBus. The
// fixture puts the portal and the client on two separate connections, so every call and signal
// crosses the daemon as it would on a real bus. A binding is two calls, CreateSession and then
// BindShortcuts or ListShortcuts, each answered by a Response signal on its Request path;
// activations come as Activated signals that the client filters by session and shortcut id.
// WaitFor drives the Qt event loop until an answer is in, and RoundTrip proves that no earlier
// signal is still on its way.
TEST(PortalShortcutsTrigger, SettingsHotKeyInShortcutsNotation) {
  struct Case {
    // The cases show hotKey1 as the modifiers: 1 is ALT, 2 is CTRL, 4 is SHIFT, and their sum 6 is
    // CTRL+SHIFT. hotKey2 is an uppercase letter code, which comes out in lowercase.
    int hotKey1, hotKey2;
    const char* trigger;
  } const cases[] = {
      {2, 'P', "CTRL+p"}, {1, 'A', "ALT+a"},        {4, 'Z', "SHIFT+z"}, {6, 'Q', "CTRL+SHIFT+q"},
      {2, 'A' - 1, ""},   {2, 'Z' + 1, ""},         {2, 112, ""},  // F1: not a letter
  };
  // Codes just outside 'A'..'Z', and 112, give an empty trigger rather than a guess.
  for (const Case& c : cases) {
    EXPECT_EQ(linuxshell::PreferredTrigger(c.hotKey1, c.hotKey2), QLatin1String(c.trigger))
        << c.hotKey1 << " " << c.hotKey2;
  }
}

// Each test gets its own daemon, portal and client, so no call list or session carries over
// between tests.
class PortalShortcutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the daemon could not start, the test stops here with the daemon's reason instead of
    // timing out on every wait.
    ASSERT_FALSE(bus_.Address().isEmpty()) << bus_.Failure().toStdString();
    service_ = bus_.Connect(QStringLiteral("portal"));
    client_ = bus_.Connect(QStringLiteral("client"));
    portal_ = std::make_unique<StandInPortal>(service_);
    // Without a version for GlobalShortcuts, the Properties.Get check fails and Bind reports
    // NoPortal, as RefusedOrMissingPortal shows.
    portal_->versions[QLatin1String(linuxshell::kGlobalShortcutsInterface)] = 1;
    // Counting activations lets the tests check both that an activation arrives and that ignored
    // ones never do.
    shortcuts_ = std::make_unique<PortalShortcuts>([this] { ++activations_; }, client_);
  }

  // Blocks until the Bind callback runs. If it never does, the failed expectation is recorded and
  // a default PortalResult is returned, so the caller's own checks fail instead of crashing.
  PortalResult Bind() {
    std::optional<PortalResult> result;
    shortcuts_->Bind(QStringLiteral("Снимок области экрана"), QStringLiteral("CTRL+p"),
                     [&](PortalResult r) { result = std::move(r); });
    EXPECT_TRUE(WaitFor([&] { return result.has_value(); }));
    return result.value_or(PortalResult{});
  }

  // A round trip to the portal: every signal it sent before is in by its end.
  void RoundTrip() {
    std::optional<unsigned> version;
    // QueryAvailable reads the version property, and its reply comes over the same connection
    // after the portal's earlier signals.
    shortcuts_->QueryAvailable([&](unsigned v, PortalResult) { version = v; });
    ASSERT_TRUE(WaitFor([&] { return version.has_value(); }));
  }

  // The client's unique bus name, taken from the portal's first recorded call, is where targeted
  // signals must go. It needs at least one call, because at() throws on an empty list.
  QString Sender() const { return portal_->calls.at(0).sender; }

  // Members are destroyed in reverse order, so shortcuts_ goes before portal_, and bus_
  // disconnects both connections last.
  PrivateBus bus_;
  // The empty-named connection is only a placeholder until SetUp assigns the real one.
  QDBusConnection service_{QString()};
  QDBusConnection client_{QString()};
  std::unique_ptr<StandInPortal> portal_;
  std::unique_ptr<PortalShortcuts> shortcuts_;
  int activations_ = 0;
};

TEST_F(PortalShortcutsTest, BoundShortcutsActivationReachesTheCallback) {
  const PortalResult result = Bind();
  ASSERT_EQ(result.outcome, PortalOutcome::Done) << result.detail.toStdString();
  EXPECT_TRUE(shortcuts_->Active());
  // BoundTrigger comes from the trigger_description the portal adds ("Ctrl+P"), not from the
  // preferred trigger "CTRL+p".
  EXPECT_EQ(shortcuts_->BoundTrigger(), QStringLiteral("Ctrl+P"));
  ASSERT_EQ(portal_->boundShortcuts.size(), 1);
  const linuxshell::PortalShortcut& bound = portal_->boundShortcuts[0];
  EXPECT_EQ(bound.id, QStringLiteral("capture"));
  EXPECT_EQ(bound.properties.value(QStringLiteral("description")).toString(), QStringLiteral("Снимок области экрана"));
  EXPECT_EQ(bound.properties.value(QStringLiteral("preferred_trigger")).toString(), QStringLiteral("CTRL+p"));
  // BindShortcuts names the session the portal created.
  ASSERT_EQ(portal_->calls.size(), 2u);
  // BindShortcuts' first argument is the session handle that CreateSession answered with.
  EXPECT_EQ(portal_->calls[1].message.arguments().value(0).value<QDBusObjectPath>().path(), portal_->sessionPath);

  // Another shortcut id and another session do not count.
  portal_->Activate(Sender(), portal_->sessionPath, QStringLiteral("other"));
  // A path with an extra "x" is a different session, so this activation must be ignored.
  portal_->Activate(Sender(), portal_->sessionPath + QStringLiteral("x"), QStringLiteral("capture"));
  portal_->Activate(Sender(), portal_->sessionPath, QStringLiteral("capture"));
  ASSERT_TRUE(WaitFor([&] { return activations_ > 0; }));
  // The two ignored activations were sent before the matching one. After the round trip all three
  // are in, so the count must be exactly 1.
  RoundTrip();
  EXPECT_EQ(activations_, 1);
}

TEST_F(PortalShortcutsTest, CloseEndsTheSessionOnThePortal) {
  ASSERT_EQ(Bind().outcome, PortalOutcome::Done);
  const QString session = portal_->sessionPath;
  // Active drops at once, while the Session.Close call reaches the portal asynchronously, hence
  // the wait.
  shortcuts_->Close();
  EXPECT_FALSE(shortcuts_->Active());
  ASSERT_TRUE(WaitFor([&] { return !portal_->closedSessions.isEmpty(); }));
  EXPECT_EQ(portal_->closedSessions, QStringList{session});
  // An activation for the closed session must not reach the callback.
  portal_->Activate(Sender(), session, QStringLiteral("capture"));
  RoundTrip();
  EXPECT_EQ(activations_, 0);

  // A new binding (a changed hot key) opens the session again, under the
  // same token, and it goes with the object.
  ASSERT_EQ(Bind().outcome, PortalOutcome::Done);
  // The session path is built from the sender and session_handle_token, so reusing the token gives
  // the same path.
  EXPECT_EQ(portal_->sessionPath, session);
  // Destroying the PortalShortcuts object closes its open session on the portal.
  shortcuts_.reset();
  ASSERT_TRUE(WaitFor([&] { return portal_->closedSessions.size() == 2; }));
  EXPECT_EQ(portal_->closedSessions.last(), portal_->sessionPath);
}

TEST_F(PortalShortcutsTest, DesktopClosingTheSessionEndsTheBinding) {
  ASSERT_EQ(Bind().outcome, PortalOutcome::Done);
  // The portal's Closed signal on the session path ends the binding without any call from the
  // client.
  portal_->CloseSessionFromDesktop(Sender(), portal_->sessionPath);
  ASSERT_TRUE(WaitFor([&] { return !shortcuts_->Active(); }));
  portal_->Activate(Sender(), portal_->sessionPath, QStringLiteral("capture"));
  RoundTrip();
  EXPECT_EQ(activations_, 0);
}

TEST_F(PortalShortcutsTest, RefusedOrMissingPortal) {
  // A nonzero response code reads as Cancelled, and the client then closes the session it created.
  portal_->bindResponse = 1;  // the user declined in the desktop's dialog
  const PortalResult declined = Bind();
  EXPECT_EQ(declined.outcome, PortalOutcome::Cancelled);
  EXPECT_FALSE(shortcuts_->Active());
  ASSERT_TRUE(WaitFor([&] { return portal_->closedSessions.size() == 1; }));

  // With no versions offered, Properties.Get answers InvalidArgs and every other portal call
  // answers UnknownMethod.
  portal_->versions.clear();  // a portal without GlobalShortcuts
  const PortalResult without = Bind();
  EXPECT_EQ(without.outcome, PortalOutcome::NoPortal) << without.detail.toStdString();

  // With the portal gone, nobody owns its name and the private daemon can activate nothing. Calls
  // fail, and QueryAvailable reports version 0.
  portal_.reset();  // no portal at all
  const PortalResult absent = Bind();
  EXPECT_EQ(absent.outcome, PortalOutcome::NoPortal) << absent.detail.toStdString();
  std::optional<unsigned> version;
  shortcuts_->QueryAvailable([&](unsigned v, PortalResult) { version = v; });
  ASSERT_TRUE(WaitFor([&] { return version.has_value(); }));
  EXPECT_EQ(*version, 0u);
}

// A start asks the desktop (BindShortcuts, which may open its settings
// window) only when the trigger differs from the one asked for last; any
// other start reopens the same session with the shortcut as restore data
// and lists it. An asking that binds nothing, or is declined, is told once.
TEST_F(PortalShortcutsTest, AsksOnlyForANewTriggerAndTellsWhenNothingIsBound) {
  // What ListShortcuts answers in the cases where listedBound is set.
  const linuxshell::PortalShortcut listedCapture{
      QStringLiteral("capture"), {{QStringLiteral("trigger_description"), QStringLiteral("Ctrl+P")}}};
  struct Case {
    const char* name;
    const char* record;  // the file's bytes before the start; nullptr: no file
    const char* trigger;
    // The cases use 0 for bound, 1 for declined and 2 for a portal error.
    uint bindResponse;
    bool bindNothing;
    bool listedBound;  // ListShortcuts names a trigger
    const char* secondCall;
    bool active;
    int notices;
    const char* recordAfter;  // nullptr: no file
  } const cases[] = {
      {"first start, bound", nullptr, "CTRL+p", 0, false, false, "BindShortcuts", true, 0, "CTRL+p\n"},
      {"first start, Plasma binds nothing", nullptr, "CTRL+p", 0, true, false, "BindShortcuts", false, 1, "CTRL+p\n"},
      {"first start, declined", nullptr, "CTRL+p", 1, false, false, "BindShortcuts", false, 1, "CTRL+p\n"},
      {"first start, portal error", nullptr, "CTRL+p", 2, false, false, "BindShortcuts", false, 0, nullptr},
      {"later start, bound before", "CTRL+p\n", "CTRL+p", 0, true, true, "ListShortcuts", true, 0, "CTRL+p\n"},
      {"later start, still unbound", "CTRL+p\n", "CTRL+p", 0, true, false, "ListShortcuts", false, 0, "CTRL+p\n"},
      {"no letter key, asked before", "\n", "", 0, true, false, "ListShortcuts", false, 0, "\n"},
      {"hot key changed", "CTRL+p\n", "ALT+a", 0, false, false, "BindShortcuts", true, 0, "ALT+a\n"},
      {"record cut short", "CTRL+p", "CTRL+p", 0, false, false, "BindShortcuts", true, 0, "CTRL+p\n"},
  };
  // Each case rebuilds the client and the portal, so the call list, session and record start
  // fresh. The record file lives in a temporary folder passed to PortalCaptureShortcut.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath(QStringLiteral("state/vorneka/portal-shortcut"));
    if (c.record != nullptr) {
      QDir().mkpath(folder.filePath(QStringLiteral("state/vorneka")));
      QFile file(record);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.record);
    }
    // The client goes first, so that its session close on destruction still finds a portal to
    // answer.
    shortcuts_.reset();
    portal_.reset();
    portal_ = std::make_unique<StandInPortal>(service_);
    portal_->versions[QLatin1String(linuxshell::kGlobalShortcutsInterface)] = 1;
    portal_->bindResponse = c.bindResponse;
    portal_->bindNothing = c.bindNothing;
    if (c.listedBound) portal_->listed = {listedCapture};
    shortcuts_ = std::make_unique<PortalShortcuts>([this] { ++activations_; }, client_);
    int notices = 0;
    linuxshell::PortalCaptureShortcut capture(*shortcuts_, record, [&] { ++notices; });
    capture.Update(QStringLiteral("Сделать скриншот"), QLatin1String(c.trigger));
    // The two calls are CreateSession and then either BindShortcuts or ListShortcuts.
    ASSERT_TRUE(WaitFor([&] { return portal_->calls.size() == 2; }));
    // The round trip's Properties.Get is answered without being recorded, so calls stays at two.
    RoundTrip();

    EXPECT_EQ(portal_->calls[0].method, QStringLiteral("CreateSession"));
    EXPECT_EQ(portal_->calls[1].method, QLatin1String(c.secondCall));
    // The session token is fixed, so a later start reopens the same session path.
    EXPECT_TRUE(portal_->sessionPath.endsWith(QStringLiteral("/vorneka_capture"))) << portal_->sessionPath.toStdString();
    // Every start, bound or not, sends the shortcut as CreateSession's restore data, with its
    // preferred trigger.
    ASSERT_EQ(portal_->restoreShortcuts.size(), 1);
    EXPECT_EQ(portal_->restoreShortcuts[0].id, QStringLiteral("capture"));
    EXPECT_EQ(portal_->restoreShortcuts[0].properties.value(QStringLiteral("preferred_trigger")).toString(),
              QLatin1String(c.trigger));
    EXPECT_EQ(shortcuts_->Active(), c.active);
    EXPECT_EQ(notices, c.notices);
    QFile after(record);
    // After a portal error no record is written, so the next start asks again. A record without
    // its newline ("record cut short") does not count, and is rewritten whole.
    if (c.recordAfter == nullptr) {
      EXPECT_FALSE(after.exists());
    } else {
      ASSERT_TRUE(after.open(QIODevice::ReadOnly));
      EXPECT_EQ(after.readAll(), QByteArray(c.recordAfter));
    }
  }
}

// Nothing bound yet, the session stays: a trigger the user sets later in
// the desktop's settings arms.
TEST_F(PortalShortcutsTest, ActivationArmsEvenWhenTheAnswerBoundNothing) {
  // The answer is Done but lists nothing bound, so Active stays false. The session stays open,
  // though, and an activation still counts.
  portal_->bindNothing = true;
  ASSERT_EQ(Bind().outcome, PortalOutcome::Done);
  EXPECT_FALSE(shortcuts_->Active());
  portal_->Activate(Sender(), portal_->sessionPath, QStringLiteral("capture"));
  EXPECT_TRUE(WaitFor([&] { return activations_ == 1; }));
}

}  // namespace
}  // namespace vorneka::portaltest
