// See PortalRequest.h.
#include "platform/linux/portal/PortalRequest.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QRandomGenerator>

namespace vorneka::linuxshell {
namespace {

// Qt's D-Bus timeouts are int milliseconds, so larger counts are clamped to the largest int. For
// example, 3000000000 ms becomes 2147483647.
int Milliseconds(std::chrono::milliseconds timeout) {
  return int(std::min<std::chrono::milliseconds::rep>(timeout.count(), 0x7fffffff));
}

// Gives detail text such as the error name, a colon and the error's message.
QString ErrorText(const QDBusMessage& reply) { return reply.errorName() + QStringLiteral(": ") + reply.errorMessage(); }

// The connection's last error message says why the bus is unusable.
PortalResult NoBus(const QDBusConnection& bus) {
  return {PortalOutcome::NoPortal, QStringLiteral("no session bus: ") + bus.lastError().message()};
}

}  // namespace

// The switch covers every enumerator; "?" is reached only for a value outside the enum.
const char* OutcomeName(PortalOutcome outcome) {
  switch (outcome) {
    case PortalOutcome::Done: return "Done";
    case PortalOutcome::Cancelled: return "Cancelled";
    case PortalOutcome::Failed: return "Failed";
    case PortalOutcome::NoPortal: return "NoPortal";
    case PortalOutcome::TimedOut: return "TimedOut";
    case PortalOutcome::BadUri: return "BadUri";
    case PortalOutcome::Unreadable: return "Unreadable";
  }
  return "?";
}

// For example, unique name ":1.42", kind "request" and token "t" give
// /org/freedesktop/portal/desktop/request/1_42/t.
QString PortalObjectPath(const QDBusConnection& bus, const char* kind, const QString& token) {
  QString sender = bus.baseService();
  if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(kPortalPath), QLatin1String(kind), sender, token);
}

// The counter makes each token unique in this process, and the random 64-bit part is zero-padded
// to 16 hex digits. The result holds only letters, digits and an underscore, which object path
// elements allow.
QString NewPortalToken() {
  static unsigned counter = 0;
  return QStringLiteral("vorneka%1_%2").arg(++counter).arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                            QLatin1Char('0'));
}

// Names are matched exactly against the list; after that, any name with the Spawn error prefix
// also counts.
bool IsAbsenceError(const QString& errorName) {
  static const char* const kAbsent[] = {
      "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
      "org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.UnknownMethod",
      "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.Disconnected",
  };
  for (const char* name : kAbsent) {
    if (errorName == QLatin1String(name)) return true;
  }
  // The bus could not start the portal it knows of.
  return errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn"));
}

void QueryPortalVersion(QDBusConnection bus, const QString& interface, std::chrono::milliseconds timeout,
                        QObject* context, std::function<void(unsigned, PortalResult)> done) {
  // Reported through a zero-delay timer, so done never runs inside this call and is dropped if
  // context is destroyed first.
  if (!bus.isConnected()) {
    QTimer::singleShot(0, context, [done, error = NoBus(bus)] { done(0, error); });
    return;
  }
  QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get.setArguments({interface, QStringLiteral("version")});
  // The watcher is a child of context; if context dies first, done is never called.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, Milliseconds(timeout)), context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, interface, done] {
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    // Absence of the portal or the interface becomes NoPortal, a NoReply error becomes TimedOut,
    // and any other error becomes Failed.
    if (reply.type() == QDBusMessage::ErrorMessage) {
      const QString name = reply.errorName();
      // A running portal without this interface refuses the property as an
      // invalid argument.
      const PortalOutcome outcome =
          IsAbsenceError(name) || name == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs")
              ? PortalOutcome::NoPortal
          : name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ? PortalOutcome::TimedOut
                                                                          : PortalOutcome::Failed;
      done(0, {outcome, interface + QStringLiteral(" version: ") + ErrorText(reply)});
      return;
    }
    // Properties.Get answers with a variant that wraps the value, so it is unwrapped twice. A
    // missing or non-numeric value reads as 0 and is treated as no portal.
    const unsigned version = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
    if (version == 0) {
      done(0, {PortalOutcome::NoPortal, interface + QStringLiteral(" reports no version")});
      return;
    }
    done(version, {PortalOutcome::Done, {}});
  });
}

// Private: requests are created only by Start, which wires the call, the timer and the watchers.
PortalRequest::PortalRequest(QDBusConnection bus, QObject* parent, Done done)
    : QObject(parent), bus_(std::move(bus)), done_(std::move(done)) {
  timer_.setSingleShot(true);
}

PortalRequest* PortalRequest::Start(QDBusConnection bus, const QString& interface, const QString& method,
                                    QVariantList arguments, QVariantMap options, std::chrono::milliseconds timeout,
                                    QObject* parent, Done done) {
  // The object is created before the bus check, so the caller always gets a request, and done
  // always comes through Finish.
  auto* request = new PortalRequest(bus, parent, std::move(done));
  if (!bus.isConnected()) {
    // Qt never completes a call made on such a connection.
    QTimer::singleShot(0, request, [request, error = NoBus(bus)] { request->Finish(error); });
    return request;
  }
  // The token, and so the Request path, is chosen here, so Subscribe can listen before the call is
  // sent.
  const QString token = NewPortalToken();
  options.insert(QStringLiteral("handle_token"), token);
  request->Subscribe(PortalObjectPath(bus, "request", token));

  QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                                     interface, method);
  // The options vardict is appended as the last argument, after the caller's arguments.
  arguments.append(options);
  call.setArguments(arguments);
  // Without a time limit the call itself still gets the bus's usual one:
  // only the answer, which may wait on the user, is waited for without end.
  const bool limited = timeout != std::chrono::milliseconds::max();
  // Passing -1 lets Qt apply its default call timeout. The watcher is a child of request and dies
  // with it.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, limited ? Milliseconds(timeout) : -1), request);
  connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher, method] {
    watcher->deleteLater();
    // The timer, the Response signal or the portal leaving the bus may already have finished the
    // request before this reply arrives.
    if (request->finished_) return;
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
      const PortalOutcome outcome = IsAbsenceError(reply.errorName()) ? PortalOutcome::NoPortal
                                    : reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
                                        ? PortalOutcome::TimedOut
                                        : PortalOutcome::Failed;
      // Same error mapping as QueryPortalVersion, except that InvalidArgs is not treated as
      // absence here.
      request->Finish({outcome, method + QStringLiteral(": ") + ErrorText(reply)});
      return;
    }
    // Portals older than 0.9 choose the path themselves: follow it (their
    // early answers are lost, as they are for every client of theirs).
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // An empty handle, or the path already predicted, keeps the current subscription.
    if (!handle.isEmpty() && handle != request->path_) request->Subscribe(handle);
  });
  // Close is sent before Finish, which unsubscribes but leaves path_ set. The portal is told to
  // drop the request, and we stop listening.
  connect(&request->timer_, &QTimer::timeout, request, [request, method, timeout] {
    request->CloseOnPortal();
    request->Finish({PortalOutcome::TimedOut,
                     QStringLiteral("%1: no answer within %2 ms").arg(method).arg(timeout.count())});
  });
  // Without a limit no timer runs; only the Response signal or the portal leaving the bus can end
  // the request.
  if (limited) request->timer_.start(timeout);
  // A portal that leaves the bus (it ended, or crashed) answers nothing more.
  auto* gone = new QDBusServiceWatcher(QLatin1String(kPortalService), bus, QDBusServiceWatcher::WatchForUnregistration,
                                       request);
  // The watcher is a child of request, so it stops watching once the request is deleted.
  connect(gone, &QDBusServiceWatcher::serviceUnregistered, request, [request, method] {
    request->Finish({PortalOutcome::NoPortal, method + QStringLiteral(": the portal left the bus")});
  });
  return request;
}

// Only a request destroyed while waiting, for example with its parent, gets here unfinished. It
// closes the portal-side Request and drops the signal, and done is never called.
PortalRequest::~PortalRequest() {
  if (!finished_) {
    CloseOnPortal();
    Unsubscribe();
  }
}

// Only one path is listened to at a time: the previous subscription is dropped first.
void PortalRequest::Subscribe(const QString& path) {
  Unsubscribe();
  path_ = path;
  // On a bus that is not connected this fails; the call's own error says why.
  bus_.connect(QLatin1String(kPortalService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"),
               this, SLOT(OnResponse(uint, QVariantMap)));
}

// An empty path means nothing has been subscribed yet.
void PortalRequest::Unsubscribe() {
  if (path_.isEmpty()) return;
  bus_.disconnect(QLatin1String(kPortalService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"),
                  this, SLOT(OnResponse(uint, QVariantMap)));
}

// Sent without waiting for a reply; there is nothing to do if Close fails.
void PortalRequest::CloseOnPortal() {
  if (path_.isEmpty() || !bus_.isConnected()) return;
  bus_.send(QDBusMessage::createMethodCall(QLatin1String(kPortalService), path_, QLatin1String(kRequestInterface),
                                           QStringLiteral("Close")));
}

// Only code 0 carries results; other codes finish with an empty map.
void PortalRequest::OnResponse(uint response, const QVariantMap& results) {
  if (response == 0) {
    Finish({PortalOutcome::Done, {}}, results);
  } else if (response == 1) {
    Finish({PortalOutcome::Cancelled, QStringLiteral("the portal answered 1 (cancelled)")});
  } else {
    Finish({PortalOutcome::Failed, QStringLiteral("the portal answered %1").arg(response)});
  }
}

// The first call wins, and later ones return at once. The timer and the signal are cut off before
// done runs, so nothing re-enters. done is moved to a local, and deletion is deferred, so the
// callback may destroy other objects without touching freed state.
void PortalRequest::Finish(PortalResult result, const QVariantMap& results) {
  if (finished_) return;
  finished_ = true;
  timer_.stop();
  Unsubscribe();
  Done done = std::move(done_);
  deleteLater();
  if (done) done(std::move(result), results);
}

}  // namespace vorneka::linuxshell
