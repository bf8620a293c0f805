// See PortalShortcuts.h.
#include "platform/linux/portal/PortalShortcuts.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QStringList>
#include <QTimer>

#include "core/HotKey.h"

namespace vorneka::linuxshell {
namespace {

// Sends Close to the session object without waiting for a reply. It does nothing when no session
// path is known or the bus is not connected. Close() uses it for the session held, and Open uses
// it for a session that a later Bind() or Close() has replaced.
void CloseSessionOnPortal(const QDBusConnection& bus, const QString& session) {
  if (session.isEmpty() || !bus.isConnected()) return;
  bus.send(QDBusMessage::createMethodCall(QLatin1String(kPortalService), session, QLatin1String(kSessionInterface),
                                          QStringLiteral("Close")));
}

// The portal documents session_handle as a string holding a path; accept a
// path too.
QString SessionFrom(const QVariantMap& results) {
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  // An object path is taken as its path string. Any other value goes through toString(), so a
  // missing handle gives an empty string, and Open then falls back to the expected path.
  if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>()) return handle.value<QDBusObjectPath>().path();
  return handle.toString();
}

// Reads the trigger_description of the "capture" entry in the portal's shortcuts list. The result
// is empty when the list is missing, is not a D-Bus argument or has no "capture" entry, and
// AskOrList takes empty as nothing bound.
QString TriggerDescription(const QVariantMap& results) {
  const QVariant list = results.value(QStringLiteral("shortcuts"));
  if (!list.canConvert<QDBusArgument>()) return {};
  const auto shortcuts = qdbus_cast<QList<PortalShortcut>>(list.value<QDBusArgument>());
  for (const PortalShortcut& shortcut : shortcuts) {
    if (shortcut.id == QLatin1String(kCaptureShortcutId)) {
      return shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
  }
  return {};
}

// The failure detail for an answer whose captured generation no longer matches generation_.
QString Superseded() { return QStringLiteral("superseded by a later Bind() or Close()"); }

}  // namespace

// Written as one (sa{sv}) structure, id first and then properties. The reading operator below must
// keep the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
  out.beginStructure();
  out << shortcut.id << shortcut.properties;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
  in.beginStructure();
  in >> shortcut.id >> shortcut.properties;
  in.endStructure();
  return in;
}

void RegisterPortalShortcutTypes() {
  // A function-local static is initialised once, so repeated calls register nothing twice.
  static const bool registered = [] {
    // Qt D-Bus finds a slot's parameter types by name: a type not yet
    // registered makes the subscription to Activated fail.
    qRegisterMetaType<QDBusObjectPath>();
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    return true;
  }();
  (void)registered;
}

// Example: hotKey1 with the Ctrl and Shift bits and hotKey2 'P' gives "CTRL+SHIFT+p". The
// modifiers always appear in the order CTRL, ALT, SHIFT, whatever order their bits are in. A key
// outside 'A' to 'Z' gives an empty string.
QString PreferredTrigger(std::int32_t hotKey1, std::int32_t hotKey2) {
  if (hotKey2 < 'A' || hotKey2 > 'Z') return {};
  QStringList parts;
  if (hotKey1 & kModCtrl) parts << QStringLiteral("CTRL");
  if (hotKey1 & kModAlt) parts << QStringLiteral("ALT");
  if (hotKey1 & kModShift) parts << QStringLiteral("SHIFT");
  // Letters by their keysym names, which are lower case.
  parts << QString(QChar(char16_t(hotKey2 - 'A' + 'a')));
  return parts.join(QLatin1Char('+'));
}

PortalShortcuts::PortalShortcuts(std::function<void()> activated, QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), activated_(std::move(activated)) {
  // Registration must come before connect, because the slot signature names the D-Bus types.
  RegisterPortalShortcutTypes();
  // Subscribes to Activated once for the object's whole life. Open fails early on a connected bus
  // when this subscription did not succeed.
  listening_ = bus_.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                            QLatin1String(kGlobalShortcutsInterface), QStringLiteral("Activated"), this,
                            SLOT(OnActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalShortcuts::~PortalShortcuts() {
  // Closes any session and bumps generation_ before the Activated subscription is dropped.
  Close();
  bus_.disconnect(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                  QLatin1String(kGlobalShortcutsInterface), QStringLiteral("Activated"), this,
                  SLOT(OnActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

void PortalShortcuts::Bind(const QString& description, const QString& trigger,
                           std::function<void(PortalResult)> done, std::chrono::milliseconds timeout) {
  Open(description, trigger, true, std::move(done), timeout);
}

void PortalShortcuts::Restore(const QString& description, const QString& trigger,
                              std::function<void(PortalResult)> done, std::chrono::milliseconds timeout) {
  Open(description, trigger, false, std::move(done), timeout);
}

void PortalShortcuts::Open(const QString& description, const QString& trigger, bool ask,
                           std::function<void(PortalResult)> done, std::chrono::milliseconds timeout) {
  // Close() bumps generation_ first, so the answers to any earlier Open still under way report
  // superseded.
  Close();
  if (!listening_ && bus_.isConnected()) {
    // Posted with a zero timer so that `done` runs from the event loop and never inside Bind or
    // Restore.
    QTimer::singleShot(0, this, [done = std::move(done)] {
      done({PortalOutcome::Failed, QStringLiteral("cannot subscribe to the Activated signal")});
    });
    return;
  }
  PortalShortcut capture{QLatin1String(kCaptureShortcutId), {{QStringLiteral("description"), description}}};
  // With no trigger, no preferred_trigger is sent, which leaves the choice to the desktop.
  if (!trigger.isEmpty()) capture.properties.insert(QStringLiteral("preferred_trigger"), trigger);
  // Captured so that an answer arriving after Close() or a later Open is recognised as stale.
  const unsigned generation = generation_;
  const QString token = QLatin1String(kCaptureSessionToken);
  QVariantMap options;
  options.insert(QStringLiteral("session_handle_token"), token);
  // The shortcut travels in CreateSession's options as well, as the restore data some desktops
  // read there.
  options.insert(QStringLiteral("shortcuts"), QVariant::fromValue(QList<PortalShortcut>{capture}));
  PortalRequest::Start(
      bus_, QLatin1String(kGlobalShortcutsInterface), QStringLiteral("CreateSession"), {}, std::move(options),
      timeout, this,
      [this, generation, capture, ask, done = std::move(done), timeout,
       expected = PortalObjectPath(bus_, "session", token)](PortalResult result, const QVariantMap& results) {
        // A failed CreateSession leaves no session to close, so its result is passed straight on.
        if (result.outcome != PortalOutcome::Done) {
          done(std::move(result));
          return;
        }
        const QString session = SessionFrom(results).isEmpty() ? expected : SessionFrom(results);
        // Superseded while the session was being created: the session the portal has just made is
        // closed, so that no session lingers that nothing tracks.
        if (generation != generation_) {
          CloseSessionOnPortal(bus_, session);
          done({PortalOutcome::Failed, Superseded()});
          return;
        }
        // The session is stored and listened to before the second call, so a Closed signal
        // arriving during BindShortcuts or ListShortcuts is seen.
        session_ = session;
        ListenToSession(true);
        AskOrList(capture, ask, done, timeout);
      });
}

void PortalShortcuts::AskOrList(const PortalShortcut& capture, bool ask, std::function<void(PortalResult)> done,
                                std::chrono::milliseconds timeout) {
  const unsigned generation = generation_;
  QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session_))};
  // BindShortcuts takes the session, the shortcut list and an empty parent window string.
  // ListShortcuts takes the session alone.
  if (ask) arguments << QVariant::fromValue(QList<PortalShortcut>{capture}) << QString();
  PortalRequest::Start(bus_, QLatin1String(kGlobalShortcutsInterface),
                       ask ? QStringLiteral("BindShortcuts") : QStringLiteral("ListShortcuts"), std::move(arguments),
                       {}, timeout, this,
                       [this, generation, done = std::move(done)](PortalResult result, const QVariantMap& results) {
                         // Checked before the outcome, so a stale answer never changes bound_ or
                         // closes the newer session.
                         if (generation != generation_) {
                           done({PortalOutcome::Failed, Superseded()});
                           return;
                         }
                         if (result.outcome != PortalOutcome::Done) {
                           // On failure the session is closed, so Active() stays false and a later
                           // call starts afresh.
                           Close();
                           done(std::move(result));
                           return;
                         }
                         // Success may bind nothing (seen from Plasma
                         // 5.27): only a trigger it names counts.
                         boundTrigger_ = TriggerDescription(results);
                         bound_ = !boundTrigger_.isEmpty();
                         done(std::move(result));
                       });
}

void PortalShortcuts::Close() {
  // Bumped even when no session is held, so a CreateSession still under way is superseded and its
  // answer closes its own session.
  ++generation_;
  if (!session_.isEmpty()) {
    CloseSessionOnPortal(bus_, session_);
    // Must come before session_ is cleared, because ListenToSession uses that path.
    ListenToSession(false);
    session_.clear();
  }
  bound_ = false;
  boundTrigger_.clear();
}

void PortalShortcuts::QueryAvailable(std::function<void(unsigned, PortalResult)> done,
                                     std::chrono::milliseconds timeout) {
  // The work is handed to QueryPortalVersion for the GlobalShortcuts interface.
  QueryPortalVersion(bus_, QLatin1String(kGlobalShortcutsInterface), timeout, this, std::move(done));
}

void PortalShortcuts::ListenToSession(bool listen) {
  const QString service = QLatin1String(kPortalService);
  const QString interface = QLatin1String(kSessionInterface);
  // Both branches use the current session_ path, so callers switch listening on after setting it
  // and off before clearing it.
  if (listen) {
    bus_.connect(service, session_, interface, QStringLiteral("Closed"), this, SLOT(OnSessionClosed(QVariantMap)));
  } else {
    bus_.disconnect(service, session_, interface, QStringLiteral("Closed"), this,
                    SLOT(OnSessionClosed(QVariantMap)));
  }
}

void PortalShortcuts::OnActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                  const QVariantMap&) {
  // Not only when bound: the user may set the trigger in the desktop's
  // settings while the session is held.
  if (session_.isEmpty() || session.path() != session_ || id != QLatin1String(kCaptureShortcutId)) return;
  if (activated_) activated_();
}

void PortalShortcuts::OnSessionClosed(const QVariantMap&) {
  // The desktop ended the session: nothing to close on our side.
  ListenToSession(false);
  session_.clear();
  // The generation is bumped so that a BindShortcuts or ListShortcuts answer still under way
  // reports superseded and does not set bound_ on a dead session.
  ++generation_;
  bound_ = false;
  boundTrigger_.clear();
}

}  // namespace vorneka::linuxshell
