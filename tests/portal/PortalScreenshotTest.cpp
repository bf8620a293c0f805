// The Screenshot portal client against the stand-in portal on a private bus.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/linux/portal/PortalScreenshot.h"
#include "portal/PrivateBus.h"
#include "portal/StandInPortal.h"

namespace vorneka::portaltest {
namespace {

using namespace std::chrono_literals;
using linuxshell::PortalOutcome;
using linuxshell::PortalResult;
using linuxshell::PortalScreenshot;

// A picture whose every pixel differs from its neighbours.
QImage Pattern() {
  // Seven by five and in RGB32, so every pixel is opaque; red steps by 36 across, green by 60 down
  // and blue falls by 10 and 20, so no two pixels share a value and a shifted or mirrored copy
  // cannot pass: (6,4), for one, is qRgb(216,240,115).
  QImage image(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 36, y * 60, 255 - x * 10 - y * 20));
  }
  return image;
}

void ExpectPattern(const Image& picture) {
  const QImage pattern = Pattern();
  ASSERT_EQ(picture.Width(), pattern.width());
  ASSERT_EQ(picture.Height(), pattern.height());
  for (int y = 0; y < pattern.height(); ++y) {
    for (int x = 0; x < pattern.width(); ++x) {
      // QImage::pixel on an RGB32 image returns its colour with alpha 0xFF, so equality needs the
      // decoded picture opaque and its channels packed as QRgb packs them; the first differing
      // pixel stops the check and names its place.
      ASSERT_EQ(picture.At(x, y), Pixel(pattern.pixel(x, y))) << x << "," << y;
    }
  }
}

// The result stays empty until the callback runs, which is how the waits below tell an answer from
// none; the picture keeps its default for answers without one.
struct Outcome {
  std::optional<PortalResult> result;
  Image picture;
};

class PortalScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(bus_.Address().isEmpty()) << bus_.Failure().toStdString();
    ASSERT_TRUE(folder_.isValid());
    service_ = bus_.Connect(QStringLiteral("portal"));
    client_ = bus_.Connect(QStringLiteral("client"));
    ASSERT_TRUE(service_.isConnected() && client_.isConnected());
  }

  void StartPortal() {
    portal_ = std::make_unique<StandInPortal>(service_);
    portal_->versions[QLatin1String(linuxshell::kScreenshotInterface)] = 2;
  }

  // Asks once and waits for the answer.
  Outcome Take(std::chrono::milliseconds timeout = 10s) {
    // The client lives only inside this call, so WaitFor has to run the event loop until the
    // callback has filled the result; if it gives up, the outcome comes back empty and the
    // callers' ASSERT on the result stops the test.
    Outcome outcome;
    PortalScreenshot screenshot(client_);
    screenshot.Take(
        [&](PortalResult result, Image picture) {
          outcome.result = std::move(result);
          outcome.picture = std::move(picture);
        },
        timeout);
    EXPECT_TRUE(WaitFor([&] { return outcome.result.has_value(); })) << "no answer at all";
    return outcome;
  }

  // The file gets the current time as its modification time, which is what makes it newer than a
  // request; the cases that want an older file push its times back afterwards.
  QString WritePattern(const QString& name) {
    const QString path = folder_.filePath(name);
    EXPECT_TRUE(Pattern().save(path, "PNG"));
    return path;
  }

  PrivateBus bus_;
  QTemporaryDir folder_;
  QDBusConnection service_{QString()};
  QDBusConnection client_{QString()};
  std::unique_ptr<StandInPortal> portal_;
};

TEST_F(PortalScreenshotTest, PictureArrivesAndThePortalsFileIsRemoved) {
  // First the answer before the call's reply (documented request path),
  // then an old-style portal that names its own path and answers later.
  for (const bool legacy : {false, true}) {
    // The documented pass answers from inside onScreenshot, before the call's reply is sent; the
    // legacy pass sets legacyHandle and answers only later, at that path.
    SCOPED_TRACE(legacy ? "portal-chosen path" : "documented path");
    StartPortal();
    const QString path = folder_.filePath(QStringLiteral("shot.png"));
    const QString uri = QUrl::fromLocalFile(path).toString();
    if (legacy) {
      portal_->legacyHandle = QStringLiteral("/org/freedesktop/portal/desktop/request/legacy/1");
      portal_->onScreenshot = [&](const StandInPortal::Call&) { WritePattern(QStringLiteral("shot.png")); };
    } else {
      portal_->onScreenshot = [&](const StandInPortal::Call& call) {
        WritePattern(QStringLiteral("shot.png"));
        portal_->Respond(call, 0, {{QStringLiteral("uri"), uri}});
      };
    }
    std::optional<Outcome> outcome;
    PortalScreenshot screenshot(client_);
    screenshot.Take([&](PortalResult result, Image picture) { outcome = Outcome{std::move(result), std::move(picture)}; });
    if (legacy) {
      // The client follows the named path once the reply is in; a round
      // trip to the portal after the call shows that it is.
      ASSERT_TRUE(WaitFor([&] { return !portal_->calls.empty(); }));
      std::optional<unsigned> version;
      screenshot.QueryAvailable([&](unsigned v, PortalResult) { version = v; });
      ASSERT_TRUE(WaitFor([&] { return version.has_value(); }));
      // The Response goes to the connection that made the last call and to the legacy path, not to
      // the path built from handle_token, so only a client that followed the reply's path can see
      // it.
      portal_->RespondAt(portal_->calls.back().sender, portal_->legacyHandle, 0, {{QStringLiteral("uri"), uri}});
    }
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    ASSERT_EQ(outcome->result->outcome, PortalOutcome::Done) << outcome->result->detail.toStdString();
    ExpectPattern(outcome->picture);
    // After a Done with a fresh file in this folder, the client removes the portal's file once it
    // has read the picture.
    EXPECT_FALSE(QFile::exists(path));

    const StandInPortal::Call& call = portal_->calls.at(0);
    // Argument 0 must be empty, and the options must ask for a non-modal, non-interactive grab
    // with a handle_token set.
    EXPECT_EQ(call.message.arguments().value(0).toString(), QString());
    EXPECT_EQ(call.options.value(QStringLiteral("modal")), QVariant(false));
    EXPECT_EQ(call.options.value(QStringLiteral("interactive")), QVariant(false));
    EXPECT_FALSE(call.options.value(QStringLiteral("handle_token")).toString().isEmpty());
    portal_.reset();
  }
}

TEST_F(PortalScreenshotTest, AnswersOtherThanAFreshPictureFile) {
  StartPortal();
  const QString fresh = QStringLiteral("fresh.png");
  struct Case {
    const char* name;
    uint response;
    std::function<QString()> uri;  // made when the portal is asked
    PortalOutcome expected;
    bool picture;
    const char* fileLeft;  // a file that must still be there afterwards
  };
  // This picture's access and modification times are set an hour back, before any request of this
  // test, so it stands for a file the portal did not make now.
  const QString old = WritePattern(QStringLiteral("old.png"));
  const auto anHourAgo = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 1h);
  const struct timespec times[2] = {{anHourAgo, 0}, {anHourAgo, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), times, 0), 0);
  auto uriOf = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
  // Response 1 maps to Cancelled and 2 to Failed; with response 0 a missing, non-file or folder
  // URI is BadUri, and so is a link even to a fresh picture, whose target must survive; bytes that
  // are no PNG give Unreadable; the old picture is read (Done) but left where it was.
  const Case cases[] = {
      {"cancelled", 1, [] { return QString(); }, PortalOutcome::Cancelled, false, nullptr},
      {"other end", 2, [] { return QString(); }, PortalOutcome::Failed, false, nullptr},
      {"not a file URI", 0, [] { return QStringLiteral("https://example.invalid/shot.png"); }, PortalOutcome::BadUri,
       false, nullptr},
      {"no URI", 0, [] { return QString(); }, PortalOutcome::BadUri, false, nullptr},
      {"a folder", 0, [&] { return uriOf(folder_.path()); }, PortalOutcome::BadUri, false, nullptr},
      {"a link to a fresh picture", 0,
       [&] {
         const QString target = WritePattern(fresh);
         const QString link = folder_.filePath(QStringLiteral("link.png"));
         QFile::remove(link);
         QFile::link(target, link);
         return uriOf(link);
       },
       PortalOutcome::BadUri, false, "fresh.png"},
      {"not a picture", 0,
       [&] {
         const QString path = folder_.filePath(QStringLiteral("junk.png"));
         QFile junk(path);
         junk.open(QIODevice::WriteOnly);
         junk.write("not a png");
         return uriOf(path);
       },
       PortalOutcome::Unreadable, false, nullptr},
      {"a picture older than the request", 0, [&] { return uriOf(old); }, PortalOutcome::Done, true, "old.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The URI is made inside the handler, when the portal is asked, so files it writes are newer
    // than the request; an empty string means the results carry no "uri" key at all.
    portal_->onScreenshot = [&](const StandInPortal::Call& call) {
      const QString uri = c.uri();
      QVariantMap results;
      if (!uri.isEmpty()) results.insert(QStringLiteral("uri"), uri);
      portal_->Respond(call, c.response, results);
    };
    const Outcome outcome = Take();
    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(outcome.result->outcome, c.expected) << outcome.result->detail.toStdString();
    // Every outcome other than Done must carry a detail text.
    EXPECT_FALSE(outcome.result->outcome != PortalOutcome::Done && outcome.result->detail.isEmpty());
    if (c.picture) {
      ExpectPattern(outcome.picture);
    } else {
      EXPECT_TRUE(outcome.picture.Empty());
    }
    if (c.fileLeft != nullptr) {
      EXPECT_TRUE(QFile::exists(folder_.filePath(QLatin1String(c.fileLeft))));
    }
  }
  // junk.png goes because it was fresh and in the user's own folder, even though it could not be
  // decoded.
  EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("junk.png"))));  // fresh and ours, though unreadable
}

TEST_F(PortalScreenshotTest, NoPortalIsReportedAsSuch) {
  // Nobody owns the portal's name, and nothing can be started for it.
  Outcome outcome = Take();
  ASSERT_TRUE(outcome.result.has_value());
  EXPECT_EQ(outcome.result->outcome, PortalOutcome::NoPortal) << outcome.result->detail.toStdString();
  EXPECT_TRUE(outcome.result->detail.contains(QLatin1String("ServiceUnknown")))
      << outcome.result->detail.toStdString();

  // No bus at all.
  std::optional<PortalResult> result;
  // A connection to a socket path that does not exist cannot connect; Take must still answer
  // through the callback, and the named connection is removed afterwards so its name is free
  // again.
  PortalScreenshot screenshot(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("portaltest-nobus")));
  screenshot.Take([&](PortalResult r, Image) { result = std::move(r); });
  ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->outcome, PortalOutcome::NoPortal) << result->detail.toStdString();
  QDBusConnection::disconnectFromBus(QStringLiteral("portaltest-nobus"));
}

TEST_F(PortalScreenshotTest, AnAnswerThatNeverComesTimesOutAndClosesTheRequest) {
  StartPortal();  // answers the call, never the request
  const Outcome outcome = Take(300ms);
  ASSERT_TRUE(outcome.result.has_value());
  EXPECT_EQ(outcome.result->outcome, PortalOutcome::TimedOut);
  ASSERT_EQ(portal_->calls.size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return !portal_->closedRequests.isEmpty(); }));
  EXPECT_EQ(portal_->closedRequests, QStringList{portal_->calls[0].requestPath});
}

TEST_F(PortalScreenshotTest, DestroyedWhileWaitingClosesTheRequestAndCallsNothing) {
  StartPortal();
  bool called = false;
  auto screenshot = std::make_unique<PortalScreenshot>(client_);
  screenshot->Take([&](PortalResult, Image) { called = true; });
  ASSERT_TRUE(WaitFor([&] { return !portal_->calls.empty(); }));
  screenshot.reset();
  ASSERT_TRUE(WaitFor([&] { return !portal_->closedRequests.isEmpty(); }));
  portal_->Respond(portal_->calls[0], 0, {});
  // A round trip after the late answer: by its reply the answer has arrived.
  std::optional<unsigned> version;
  // A second client's round trip: its reply comes after the late answer, so by then the destroyed
  // client's callback would have run if it ever could.
  PortalScreenshot probe(client_);
  probe.QueryAvailable([&](unsigned v, PortalResult) { version = v; });
  ASSERT_TRUE(WaitFor([&] { return version.has_value(); }));
  EXPECT_FALSE(called);
}

// The user gave the arming up while the desktop still asked: the answer
// that comes after all reaches nobody, its file goes unread, and the
// request was left open so that this answer could come. A request made
// after the abandoning is answered as usual.
TEST_F(PortalScreenshotTest, AnAbandonedRequestsFileIsRemovedWhenItsAnswerComes) {
  StartPortal();  // answers each call, never the request by itself
  PortalScreenshot screenshot(client_);
  bool abandonedDone = false;
  // kNoTimeLimit keeps the timer from ending the first wait, so only Abandon ends the interest in
  // it.
  screenshot.Take([&](PortalResult, Image) { abandonedDone = true; }, PortalScreenshot::kNoTimeLimit);
  ASSERT_TRUE(WaitFor([&] { return portal_->calls.size() == 1; }));
  screenshot.Abandon();
  std::optional<Outcome> wanted;
  screenshot.Take([&](PortalResult result, Image picture) { wanted = Outcome{std::move(result), std::move(picture)}; },
                  PortalScreenshot::kNoTimeLimit);
  ASSERT_TRUE(WaitFor([&] { return portal_->calls.size() == 2; }));

  // The answer to the abandoned first call must remove its file without running the first
  // callback, while the second request, made after the abandoning, still gets its picture.
  const QString late = WritePattern(QStringLiteral("late.png"));
  portal_->Respond(portal_->calls[0], 0, {{QStringLiteral("uri"), QUrl::fromLocalFile(late).toString()}});
  EXPECT_TRUE(WaitFor([&] { return !QFile::exists(late); }));
  const QString shot = WritePattern(QStringLiteral("shot.png"));
  portal_->Respond(portal_->calls[1], 0, {{QStringLiteral("uri"), QUrl::fromLocalFile(shot).toString()}});
  ASSERT_TRUE(WaitFor([&] { return wanted.has_value(); }));
  EXPECT_EQ(wanted->result->outcome, PortalOutcome::Done) << wanted->result->detail.toStdString();
  ExpectPattern(wanted->picture);
  EXPECT_FALSE(abandonedDone);
  // Abandon leaves the request open rather than closing it, so that its answer can arrive and its
  // file be removed.
  EXPECT_TRUE(portal_->closedRequests.isEmpty());
}

// A file removed for an answer nobody wants is plainly the portal's
// by-product for this user; anything else stays.
TEST_F(PortalScreenshotTest, AnUnwantedFileIsRemovedOnlyWhenPlainlyTheUsersOwn) {
  // The request time is taken before any file is written, so only files whose times are moved back
  // count as older than it.
  const auto asked = std::chrono::system_clock::now();
  const auto uriOf = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
  const QDir root(folder_.path());
  struct Case {
    const char* name;
    std::function<QString()> uri;  // made before the removal
    bool removed;
    const char* kept;  // a file that must still be there afterwards
  };
  // Only the first case is removed; a symbolic link, an old file, a file with a hard link, one in
  // a folder anyone may write to, one reached through a linked folder, a folder and a non-file URI
  // all return false and stay.
  const Case cases[] = {
      {"a fresh picture in the user's folder", [&] { return uriOf(WritePattern(QStringLiteral("fresh.png"))); }, true,
       nullptr},
      {"a link to a fresh picture",
       [&] {
         const QString link = folder_.filePath(QStringLiteral("link.png"));
         QFile::link(WritePattern(QStringLiteral("target.png")), link);
         return uriOf(link);
       },
       false, "target.png"},
      {"a picture older than the request",
       [&] {
         const QString old = WritePattern(QStringLiteral("old.png"));
         const auto anHourAgo = std::chrono::system_clock::to_time_t(asked - 1h);
         const struct timespec times[2] = {{anHourAgo, 0}, {anHourAgo, 0}};
         ::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), times, 0);
         return uriOf(old);
       },
       false, "old.png"},
      {"a picture with a second name",
       [&] {
         const QString first = WritePattern(QStringLiteral("first.png"));
         ::link(QFile::encodeName(first).constData(),
                QFile::encodeName(folder_.filePath(QStringLiteral("second.png"))).constData());
         return uriOf(first);
       },
       false, "first.png"},
      {"a picture in a folder others may write to",
       [&] {
         // Mode 0777 lets others write to the folder, which is what keeps the fresh picture inside
         // it from removal.
         root.mkdir(QStringLiteral("shared"));
         ::chmod(QFile::encodeName(folder_.filePath(QStringLiteral("shared"))).constData(), 0777);
         return uriOf(WritePattern(QStringLiteral("shared/in.png")));
       },
       false, "shared/in.png"},
      {"a picture in a folder reached through a link",
       [&] {
         root.mkdir(QStringLiteral("real"));
         QFile::link(folder_.filePath(QStringLiteral("real")), folder_.filePath(QStringLiteral("linked")));
         WritePattern(QStringLiteral("real/in.png"));
         return uriOf(folder_.filePath(QStringLiteral("linked/in.png")));
       },
       false, "real/in.png"},
      {"a folder", [&] { return uriOf(folder_.filePath(QStringLiteral("real"))); }, false, "real"},
      {"not a local file", [] { return QStringLiteral("https://example.invalid/shot.png"); }, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString uri = c.uri();
    // The function is called directly, without a portal, and its return value must say whether it
    // removed the file.
    EXPECT_EQ(linuxshell::RemoveUnwantedPortalFile(uri, asked), c.removed);
    if (c.removed) {
      EXPECT_FALSE(QFile::exists(QUrl(uri).toLocalFile()));
    }
    if (c.kept != nullptr) {
      EXPECT_TRUE(QFile::exists(folder_.filePath(QLatin1String(c.kept))));
    }
  }
}

// Without a time limit only the portal's leaving the bus ends the wait.
TEST_F(PortalScreenshotTest, AWaitWithoutLimitEndsWhenThePortalLeaves) {
  StartPortal();
  std::optional<Outcome> outcome;
  PortalScreenshot screenshot(client_);
  screenshot.Take([&](PortalResult result, Image) { outcome = Outcome{std::move(result), {}}; },
                  PortalScreenshot::kNoTimeLimit);
  ASSERT_TRUE(WaitFor([&] { return portal_->calls.size() == 1; }));
  portal_.reset();
  ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->result->outcome, PortalOutcome::NoPortal) << outcome->result->detail.toStdString();
}

TEST_F(PortalScreenshotTest, AvailabilityIsTheInterfaceVersion) {
  // Each query uses a fresh client; 99 comes back only when no answer arrived, which fails the
  // checks that follow.
  auto query = [&] {
    std::optional<std::pair<unsigned, PortalResult>> answer;
    PortalScreenshot screenshot(client_);
    screenshot.QueryAvailable([&](unsigned version, PortalResult result) { answer.emplace(version, result); });
    EXPECT_TRUE(WaitFor([&] { return answer.has_value(); }));
    return answer.value_or(std::make_pair(99u, PortalResult{}));
  };
  EXPECT_EQ(query().second.outcome, PortalOutcome::NoPortal);  // no service
  StartPortal();
  EXPECT_EQ(query().first, 2u);
  // With the versions emptied, the portal still answers but lists no Screenshot interface, which
  // must read as version 0 and NoPortal.
  portal_->versions.clear();  // a portal without Screenshot
  const auto without = query();
  EXPECT_EQ(without.first, 0u);
  EXPECT_EQ(without.second.outcome, PortalOutcome::NoPortal);
}

}  // namespace
}  // namespace vorneka::portaltest
