// The capture hot key through the desktop portal's GlobalShortcuts
// interface, on Wayland desktops that offer it (KDE Plasma, recent GNOME,
// Hyprland). A session is created, one shortcut "capture" is bound in it
// with the settings' hot key as the preferred trigger, and the portal's
// Activated signal for it reaches a callback. The desktop has the last
// word on the trigger and may ask the user first. The session is closed
// when this object goes or Close() is called.
//
// The session's token is the same at every start: KDE Plasma keeps a
// program's shortcuts under it (a new token each start is a new, empty
// group in its settings). Asking to bind (Bind) may open the desktop's
// own settings window, so a start that asked before only reopens the
// session (Restore), offering the shortcut as the restore data Plasma
// takes with CreateSession, and lists what is bound.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/linux/portal/PortalRequest.h"

namespace vorneka::linuxshell {

inline constexpr const char* kGlobalShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
inline constexpr const char* kCaptureShortcutId = "capture";
inline constexpr const char* kCaptureSessionToken = "vorneka_capture";

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
  QString id;
  QVariantMap properties;  // description, preferred_trigger, trigger_description
};
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut);
// Registers the list type with Qt D-Bus (idempotent).
void RegisterPortalShortcutTypes();

// The trigger in the shortcuts notation the portal takes ("CTRL+p") for
// the settings' modifier code (1 Alt, 2 Ctrl, 4 Shift, combined as bits)
// and key (A to Z); empty when the key is none of those letters, which
// leaves the choice to the desktop.
QString PreferredTrigger(std::int32_t hotKey1, std::int32_t hotKey2);

class PortalShortcuts final : public QObject {
  Q_OBJECT

 public:
  // activated runs at each activation of the shortcut, from the
  // event loop.
  explicit PortalShortcuts(std::function<void()> activated, QDBusConnection bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);
  ~PortalShortcuts() override;

  // Creates the session and binds "capture" with `description` and
  // `trigger` (see PreferredTrigger). A session held from an earlier call
  // is closed first, so a changed hot key is bound afresh. `done` runs
  // once, from the event loop. Each of the two portal calls may take up to
  // `timeout`: binding may wait for the user in a desktop dialog. An
  // answer that binds nothing (no trigger for "capture") is Done with
  // Active() false; the session stays, so a trigger the user sets later in
  // the desktop's settings still arms.
  void Bind(const QString& description, const QString& trigger, std::function<void(PortalResult)> done,
            std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // As Bind, without asking the desktop: the session with "capture" as
  // its restore data, then ListShortcuts. Active() tells whether it is
  // bound.
  void Restore(const QString& description, const QString& trigger, std::function<void(PortalResult)> done,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

  // Closes the session (the shortcut stops reaching the program).
  void Close();

  // A trigger is bound and the session not closed by either side.
  bool Active() const { return bound_; }
  // How the desktop describes the trigger it bound ("Ctrl+P"), if it said.
  const QString& BoundTrigger() const { return boundTrigger_; }

  // Whether the portal offers GlobalShortcuts: its interface version, or 0.
  void QueryAvailable(std::function<void(unsigned version, PortalResult)> done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private slots:
  void OnActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);
  void OnSessionClosed(const QVariantMap& details);

 private:
  void Open(const QString& description, const QString& trigger, bool ask, std::function<void(PortalResult)> done,
            std::chrono::milliseconds timeout);
  void AskOrList(const PortalShortcut& capture, bool ask, std::function<void(PortalResult)> done,
                 std::chrono::milliseconds timeout);
  void ListenToSession(bool listen);

  QDBusConnection bus_;
  const std::function<void()> activated_;
  bool listening_ = false;  // subscribed to Activated
  QString session_;  // the session's object path while one is held
  bool bound_ = false;
  QString boundTrigger_;
  unsigned generation_ = 0;  // tells answers to a replaced Bind() apart
};

}  // namespace vorneka::linuxshell

Q_DECLARE_METATYPE(vorneka::linuxshell::PortalShortcut)
