// See WaylandProgramShell.h.
#include "platform/linux/wayland/WaylandProgramShell.h"

#include "core/Settings.h"
#include "resources/Pictures.h"
#ifdef VORNEKA_PORTAL
#include <QEventLoop>

#include "platform/linux/portal/PortalScreenshot.h"
#include "platform/linux/portal/PortalShortcuts.h"
#else
namespace vorneka::linuxshell {
// A build without Qt's D-Bus module has no portal clients.
class PortalShortcuts {};
class PortalScreenshot {};
}  // namespace vorneka::linuxshell
#endif

#include <cstdlib>
#include <cstring>

namespace vorneka::linuxshell {

namespace {

bool UsesPortal([[maybe_unused]] WaylandConnection& connection) {
#ifdef VORNEKA_PORTAL
  const char* forced = std::getenv("VORNEKA_WAYLAND_CAPTURE");
  return connection.LayerShell() == nullptr || connection.Screencopy() == nullptr ||
         (forced != nullptr && std::strcmp(forced, "portal") == 0);
#else
  return false;
#endif
}

}  // namespace

WaylandProgramShell::WaylandProgramShell(WaylandConnection& connection, const std::u16string& exeFolder,
                                         const std::u16string& exeName, std::function<void()> firstFrameCommitted)
    : shared_(exeFolder, exeName, [&connection](unsigned keycode) { return connection.LatinLetter(keycode); }, {},
              form_),
      connection_(connection),
      portalPath_(UsesPortal(connection)),
      screen_(
          connection, [this] { overlay_.HidePointer(); },
          // Once the forms are made, each arming's measure puts the overlay
          // on its output first (the start's measure takes the first
          // output's size).
          [this] {
            if (formsMade_) overlay_.Place();
          }),
      hotKeys_(shared_.events, [this] { BindCaptureShortcut(); }),
      overlay_(connection, hotKeys_, shared_.events,
               portalPath_ ? std::function<bool(ArmingRefusal&)>([this](ArmingRefusal& why) { return TakeFrozenPicture(why); })
                           : nullptr,
               std::move(firstFrameCommitted)),
      clipboard_(connection),
      capture_(screen_, clipboard_, shared_.clock, shared_.place.defaultSavePath, u'/'),
      form_(Settings, BackgroundServices{overlay_, screen_, hotKeys_, overlay_, shared_.timers, shared_.application,
                                         shared_.settingsFile, capture_, shared_.text, pictures::Hint()}) {
#ifdef VORNEKA_PORTAL
  if (portalPath_) screenshot_ = std::make_unique<PortalScreenshot>();
#endif
}

bool WaylandProgramShell::TakeFrozenPicture(ArmingRefusal& why) {
#ifdef VORNEKA_PORTAL
  // Before anything is shown, so the picture holds no overlay. The arming
  // handler waits for it (the portal answers within its time limit).
  bool taken = false;
  QEventLoop wait;
  screenshot_->Take([&](PortalResult result, Image picture) {
    taken = result.outcome == PortalOutcome::Done && !picture.Empty();
    if (taken) frozen_ = std::move(picture);
    wait.quit();
  });
  wait.exec();
  overlay_.SetFrozen(taken ? &frozen_ : nullptr);
  screen_.SetFrozen(taken ? &frozen_ : nullptr);
  if (!taken) why = ArmingRefusal::kNoScreenPicture;
  return taken;
#else
  why = ArmingRefusal::kNoOverlayLayer;
  return false;
#endif
}

WaylandProgramShell::~WaylandProgramShell() = default;

void WaylandProgramShell::CreateForms() {
  shared_.CreateForms(form_);
  formsMade_ = true;
#ifdef VORNEKA_PORTAL
  shortcuts_ = std::make_unique<PortalShortcuts>([this] { shared_.events.Arm(); });
  shortcuts_->QueryAvailable([this](unsigned version, PortalResult) {
    shortcutsOffered_ = version > 0;
    BindCaptureShortcut();
  });
#endif
}

void WaylandProgramShell::BindCaptureShortcut() {
#ifdef VORNEKA_PORTAL
  // Where the portal is not offered, the desktop's own shortcut runs
  // `vorneka --capture`; a refused binding leaves that way too.
  if (!shortcutsOffered_) return;
  shortcuts_->Bind(QString::fromUtf16(u"Сделать скриншот"),
                   PreferredTrigger(vorneka::Settings.HotKey1, vorneka::Settings.HotKey2), [](PortalResult) {});
#endif
}

}  // namespace vorneka::linuxshell


