// A stand-in for org.freedesktop.portal.Desktop on a private bus, speaking
// the documented interfaces as the real portal does: a method call is
// answered with the Request object's path (/…/request/SENDER/TOKEN from
// the caller's unique name and handle_token), and the outcome comes as
// that Request's Response signal, sent to the caller. What it answers is
// up to each test.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include "platform/linux/portal/PortalShortcuts.h"

namespace vorneka::portaltest {

class StandInPortal final : public QDBusVirtualObject {
 public:
  struct Call {
    QString interface;
    QString method;
    QString sender;
    QString requestPath;  // where the Response goes
    QVariantMap options;
    QDBusMessage message;
  };

  // Owns the portal's name on `bus` (the bus must be connected).
  explicit StandInPortal(QDBusConnection bus);
  ~StandInPortal() override;

  // The interfaces offered, with their version property.
  std::map<QString, unsigned> versions;
  // Runs for each Screenshot call, before its reply leaves; by default the
  // call is left unanswered. Respond() from here reaches the caller before
  // the method's reply does, the race a client must survive.
  std::function<void(const Call&)> onScreenshot;
  // When set, the Screenshot reply names this path instead of the
  // documented one (as portals before 0.9 did); answer there after the
  // reply with RespondAt().
  QString legacyHandle;
  // The BindShortcuts answer code (0 binds).
  uint bindResponse = 0;
  // BindShortcuts answers success with no shortcut at all, as Plasma 5.27
  // does (it opens its settings window instead).
  bool bindNothing = false;
  // What ListShortcuts lists (trigger descriptions included).
  QList<linuxshell::PortalShortcut> listed;

  std::vector<Call> calls;
  QStringList closedRequests;
  QStringList closedSessions;
  QList<linuxshell::PortalShortcut> boundShortcuts;
  QList<linuxshell::PortalShortcut> restoreShortcuts;  // CreateSession's "shortcuts" option
  QString sessionPath;  // of the last session created

  void Respond(const Call& call, uint response, const QVariantMap& results = {});
  void RespondAt(const QString& sender, const QString& path, uint response, const QVariantMap& results = {});
  void Activate(const QString& sender, const QString& session, const QString& id);
  void CloseSessionFromDesktop(const QString& sender, const QString& session);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void Emit(const QString& sender, const QString& path, const QString& interface, const QString& name,
            const QVariantList& arguments);

  QDBusConnection bus_;
};

}  // namespace vorneka::portaltest
