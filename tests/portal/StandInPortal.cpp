// See StandInPortal.h.
#include "portal/StandInPortal.h"

#include <QDBusObjectPath>
#include <QDBusVariant>

namespace vorneka::portaltest {
namespace {

using namespace linuxshell;

// Drops the first character of the unique name and turns dots into underscores, so ":1.42" with
// token "t" gives kPortalPath/request/1_42/t.
QString PathFor(const QString& sender, const char* kind, const QString& token) {
  QString element = sender.mid(1);
  element.replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(kPortalPath), QLatin1String(kind), element, token);
}

}  // namespace

StandInPortal::StandInPortal(QDBusConnection bus) : bus_(std::move(bus)) {
  RegisterPortalShortcutTypes();
  // SubPath also routes calls on paths below kPortalPath here, such as Close on request and
  // session objects.
  bus_.registerVirtualObject(QLatin1String(kPortalPath), this, QDBusConnection::SubPath);
  bus_.registerService(QLatin1String(kPortalService));
}

// Undoes the constructor in reverse order.
StandInPortal::~StandInPortal() {
  bus_.unregisterService(QLatin1String(kPortalService));
  bus_.unregisterObject(QLatin1String(kPortalPath), QDBusConnection::UnregisterTree);
}

QString StandInPortal::introspect(const QString&) const { return {}; }

void StandInPortal::Emit(const QString& sender, const QString& path, const QString& interface, const QString& name,
                         const QVariantList& arguments) {
  // A targeted signal goes only to the caller's unique name, as portal Responses do.
  QDBusMessage signal = QDBusMessage::createTargetedSignal(sender, path, interface, name);
  signal.setArguments(arguments);
  bus_.send(signal);
}

void StandInPortal::Respond(const Call& call, uint response, const QVariantMap& results) {
  RespondAt(call.sender, call.requestPath, response, results);
}

void StandInPortal::RespondAt(const QString& sender, const QString& path, uint response, const QVariantMap& results) {
  Emit(sender, path, QLatin1String(kRequestInterface), QStringLiteral("Response"), {response, results});
}

void StandInPortal::Activate(const QString& sender, const QString& session, const QString& id) {
  // Activated carries the session handle, the shortcut id, a timestamp and an empty options map.
  Emit(sender, QLatin1String(kPortalPath), QLatin1String(kGlobalShortcutsInterface), QStringLiteral("Activated"),
       {QVariant::fromValue(QDBusObjectPath(session)), id, qulonglong(1234), QVariantMap()});
}

void StandInPortal::CloseSessionFromDesktop(const QString& sender, const QString& session) {
  Emit(sender, session, QLatin1String(kSessionInterface), QStringLiteral("Closed"), {QVariantMap()});
}

bool StandInPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString interface = message.interface();
  const QString method = message.member();
  const QVariantList args = message.arguments();
  auto error = [&](const char* name, const QString& text) {
    connection.send(message.createErrorReply(QLatin1String(name), text));
    return true;
  };

  // Only the "version" property of an offered interface is answered, wrapped in a variant as Get
  // returns. Get calls are not recorded in calls.
  if (interface == QLatin1String("org.freedesktop.DBus.Properties") && method == QLatin1String("Get")) {
    const auto offered = versions.find(args.value(0).toString());
    if (offered == versions.end() || args.value(1).toString() != QLatin1String("version")) {
      return error("org.freedesktop.DBus.Error.InvalidArgs", QStringLiteral("No such interface or property"));
    }
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(offered->second))));
    return true;
  }
  // The Close handlers come before the version check, so they are recorded and acknowledged even
  // when no interface is offered.
  if (interface == QLatin1String(kRequestInterface) && method == QLatin1String("Close")) {
    closedRequests << message.path();
    connection.send(message.createReply());
    return true;
  }
  if (interface == QLatin1String(kSessionInterface) && method == QLatin1String("Close")) {
    closedSessions << message.path();
    connection.send(message.createReply());
    return true;
  }
  // Every other call needs an offered interface and the exact portal object path.
  if (versions.count(interface) == 0 || message.path() != QLatin1String(kPortalPath)) {
    return error("org.freedesktop.DBus.Error.UnknownMethod", QStringLiteral("No such interface ") + interface);
  }

  // The options map is taken from the last argument, and its handle_token decides the Request
  // path.
  Call call{interface, method, message.service(), {}, qdbus_cast<QVariantMap>(args.last()), message};
  call.requestPath = PathFor(call.sender, "request", call.options.value(QStringLiteral("handle_token")).toString());
  calls.push_back(call);

  if (method == QLatin1String("Screenshot")) {
    if (onScreenshot) onScreenshot(call);
    // legacyHandle makes the reply name a path other than the one the Response uses.
    const QString handle = legacyHandle.isEmpty() ? call.requestPath : legacyHandle;
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
    return true;
  }
  if (method == QLatin1String("CreateSession")) {
    sessionPath =
        PathFor(call.sender, "session", call.options.value(QStringLiteral("session_handle_token")).toString());
    restoreShortcuts = qdbus_cast<QList<PortalShortcut>>(call.options.value(QStringLiteral("shortcuts")));
    // The reply with the Request path goes out before its Response signal.
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(call.requestPath))));
    Respond(call, 0, {{QStringLiteral("session_handle"), sessionPath}});
    return true;
  }
  if (method == QLatin1String("BindShortcuts")) {
    // The shortcut list is the second argument, after the session handle.
    boundShortcuts = qdbus_cast<QList<PortalShortcut>>(args.value(1));
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(call.requestPath))));
    // The answer goes out on a copy, so boundShortcuts keeps exactly what the client sent.
    QList<PortalShortcut> bound = boundShortcuts;
    for (PortalShortcut& shortcut : bound) {
      shortcut.properties.insert(QStringLiteral("trigger_description"), QStringLiteral("Ctrl+P"));
    }
    if (bindNothing) bound.clear();
    Respond(call, bindResponse, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
    return true;
  }
  if (method == QLatin1String("ListShortcuts")) {
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(call.requestPath))));
    Respond(call, 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(listed)}});
    return true;
  }
  return error("org.freedesktop.DBus.Error.UnknownMethod", QStringLiteral("No such method ") + method);
}

}  // namespace vorneka::portaltest
