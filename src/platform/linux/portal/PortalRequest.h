// One call to the desktop portal (org.freedesktop.portal.Desktop) whose
// answer comes later as the Response signal of a Request object. The
// Request's path is known before the call: the portal builds it from the
// caller's unique bus name and the handle_token it is given, so the signal
// is subscribed before the call leaves and a portal that answers at once
// is not missed. Everything runs on the Qt event loop; nothing blocks.
#pragma once

#include <chrono>
#include <functional>

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

namespace vorneka::linuxshell {

inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
inline constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";

// How a portal call ended, for the shell to map to its own words.
enum class PortalOutcome {
  Done,        // the portal answered 0 (success)
  Cancelled,   // answered 1: the user or the desktop declined
  Failed,      // answered 2 or another code, or the call returned an error
  NoPortal,    // no portal service, or it does not offer this interface
  TimedOut,    // no answer within the caller's time limit
  BadUri,      // (screenshot) the answer named no local regular file
  Unreadable,  // (screenshot) the file is not a picture Qt can decode
};

struct PortalResult {
  PortalOutcome outcome = PortalOutcome::Failed;
  QString detail;  // what happened, in English, for logs and developers
};

// "Done", "Cancelled", ... for messages and test output.
const char* OutcomeName(PortalOutcome outcome);

// The Request (kind "request") or Session (kind "session") path the portal
// will use for this connection and token: the unique name without its ':'
// and with '.' as '_'.
QString PortalObjectPath(const QDBusConnection& bus, const char* kind, const QString& token);

// A token that is a valid object path element, unique in this process and
// not guessable.
QString NewPortalToken();

// True for D-Bus errors that mean "no such portal or interface here".
bool IsAbsenceError(const QString& errorName);

// Reads the version property of a portal interface; 0 (with the reason in
// detail) when the portal or the interface is missing. `done` is called
// once, always from the event loop, never from inside this call.
void QueryPortalVersion(QDBusConnection bus, const QString& interface, std::chrono::milliseconds timeout,
                        QObject* context, std::function<void(unsigned version, PortalResult)> done);

class PortalRequest final : public QObject {
  Q_OBJECT

 public:
  // results: the Response's vardict when the outcome is Done.
  using Done = std::function<void(PortalResult, const QVariantMap& results)>;

  // Calls interface.method on the portal with `arguments` followed by
  // `options` (handle_token is added). `done` runs once, from the event
  // loop, unless the request is destroyed first (it is a child of
  // `parent`). On timeout, and when destroyed while waiting, the request
  // is closed on the portal side too. A timeout of
  // std::chrono::milliseconds::max() waits for the answer as long as the
  // portal stays on the bus; its leaving ends the request as NoPortal.
  static PortalRequest* Start(QDBusConnection bus, const QString& interface, const QString& method,
                              QVariantList arguments, QVariantMap options, std::chrono::milliseconds timeout,
                              QObject* parent, Done done);
  ~PortalRequest() override;

 private slots:
  void OnResponse(uint response, const QVariantMap& results);

 private:
  PortalRequest(QDBusConnection bus, QObject* parent, Done done);
  void Subscribe(const QString& path);
  void Unsubscribe();
  void Finish(PortalResult result, const QVariantMap& results = {});
  void CloseOnPortal();

  QDBusConnection bus_;
  Done done_;
  QString path_;  // the Request object listened to
  QTimer timer_;
  bool finished_ = false;
};

}  // namespace vorneka::linuxshell
