// See WaylandProgramShell.h.
#include "platform/linux/wayland/WaylandProgramShell.h"

#include "core/Settings.h"
#include "resources/Pictures.h"
#ifdef VORNEKA_PORTAL
#include "platform/linux/common/UserFolders.h"
#include "platform/linux/portal/KWinScreenShot.h"
#include "platform/linux/portal/PortalCaptureShortcut.h"
#include "platform/linux/portal/PortalScreenshot.h"
#include "platform/linux/portal/PortalShortcuts.h"
#else
namespace vorneka::linuxshell {
// A build without Qt's D-Bus module has no portal clients.
class PortalShortcuts {};
class PortalCaptureShortcut {};
class PortalScreenshot {};
}  // namespace vorneka::linuxshell
#endif

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vorneka::linuxshell {
namespace {

// Shown once when the desktop, asked to bind the hot key, bound nothing.
constexpr const char16_t* kHowToBindText =
    u"Рабочий стол не назначил сочетание клавиш для снимка. Назначьте его для «Ворнека» "
    u"в настройках комбинаций клавиш (KDE Plasma: Параметры системы → Комбинации клавиш) "
    u"или привяжите там команду «vorneka --capture».";

bool PortalForced() {
  const char* forced = std::getenv("VORNEKA_WAYLAND_CAPTURE");
  return forced != nullptr && std::strcmp(forced, "portal") == 0;
}

// KWin offers the layer shell but no screen copy; where it grants its own
// screenshot interface to this program (its desktop entry names it), the
// screen is read through that, and the overlay is the live layer surface.
// Whether it grants it is asked at start, without waiting.
bool KWinMayRead([[maybe_unused]] WaylandConnection& connection) {
#ifdef VORNEKA_PORTAL
  return !PortalForced() && connection.LayerShell() != nullptr && connection.Screencopy() == nullptr;
#else
  return false;
#endif
}

// Before KWin's answer too: its refusal leaves the portal path.
bool UsesPortal([[maybe_unused]] WaylandConnection& connection) {
#ifdef VORNEKA_PORTAL
  return connection.LayerShell() == nullptr || connection.Screencopy() == nullptr || PortalForced();
#else
  return false;
#endif
}

// Reads the screen through KWin once `granted` holds.
std::function<Image(const Rect&)> KWinReader([[maybe_unused]] bool mayRead, [[maybe_unused]] const bool& granted) {
#ifdef VORNEKA_PORTAL
  if (mayRead) return [&granted](const Rect& area) { return granted ? KWinScreenShot().CaptureArea(area) : Image(); };
#endif
  return {};
}

#ifdef VORNEKA_PORTAL
// The portal's answer in the user's words: its own no (the user's, or the
// desktop's settings'; some desktops answer 1, others 2), no portal at all,
// or no picture for another reason.
ArmingRefusal RefusalFor(PortalOutcome outcome) {
  switch (outcome) {
    case PortalOutcome::Cancelled:
    case PortalOutcome::Failed:
      return ArmingRefusal::kScreenPictureRefused;
    case PortalOutcome::NoPortal:
      return ArmingRefusal::kNoScreenshotService;
    default:
      return ArmingRefusal::kNoScreenPicture;
  }
}
#endif

}  // namespace

WaylandProgramShell::WaylandProgramShell(WaylandConnection& connection, const std::u16string& exeFolder,
                                         const std::u16string& exeName, std::function<void()> firstFrameCommitted)
    : shared_(exeFolder, exeName, [&connection](unsigned keycode) { return connection.LatinLetter(keycode); }, {},
              form_, nullptr),
      connection_(connection),
      kwinAsked_(KWinMayRead(connection)),
      portalPath_(UsesPortal(connection)),
      screen_(
          connection, [this] { overlay_.HidePointer(); },
          // Once the forms are made, each arming's measure puts the overlay
          // on its output first (the start's measure takes the first
          // output's size).
          [this] {
            if (formsMade_) overlay_.Place();
          },
          KWinReader(kwinAsked_, kwinReads_),
          // Over every output, when the settings ask: the overlay's surfaces
          // say where each output lies in the frame.
          WaylandScreenGrab::AllOutputs{[this] {
                                          return formsMade_ ? overlay_.PlaceAll()
                                                            : std::vector<Monitor>{{connection_.OutputPixels(), 100}};
                                        },
                                        [this](const Rect& area) {
                                          const WaylandOverlay::Source source = overlay_.SourceOf(area);
                                          return WaylandScreenGrab::Source{source.output, source.origin};
                                        }}),
      hotKeys_(shared_.events, [this] { BindCaptureShortcut(); }),
      overlay_(connection, hotKeys_, shared_.events,
               portalPath_ ? WaylandOverlay::PictureSource{[this](WaylandOverlay::PictureReady ready) {
                                                             TakePicture(std::move(ready));
                                                           },
                                                           [this] { AbandonPicture(); }}
                           : WaylandOverlay::PictureSource{},
               std::move(firstFrameCommitted)),
      clipboard_(connection),
      capture_(screen_, clipboard_, shared_.clock, shared_.place.defaultSavePath, u'/'),
      form_(Settings, BackgroundServices{overlay_, screen_, hotKeys_, overlay_, shared_.timers, shared_.application,
                                         shared_.settingsFile, capture_, shared_.text, pictures::Hint()}) {
#ifdef VORNEKA_PORTAL
  if (portalPath_) screenshot_ = std::make_unique<PortalScreenshot>();
  if (kwinAsked_) KWinScreenShot().AskGranted(&context_, [this](bool granted) { KWinAnswered(granted); });
#endif
  // An output that comes, goes or changes under an overlay over every
  // output leaves its layout wrong: closed as a changed screen closes it.
  // Told once the compositor's events are handled, never inside them.
  connection_.SetOutputsChanged([this] {
    if (!overlay_.OverAll() || !overlay_.Shown()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { shared_.events.ScreenChanged(); }, Qt::QueuedConnection);
  });
}

void WaylandProgramShell::KWinAnswered(bool granted) {
  kwinAsked_ = false;
  kwinReads_ = granted;
  if (granted) {
    portalPath_ = false;
    overlay_.UsePictureSource({});
  }
  if (WaylandOverlay::PictureReady ready = std::exchange(afterKWin_, {})) {
    if (granted)
      ready(true, ArmingRefusal::kNoScreenPicture);  // no picture needed: the overlay shows the live screen
    else
      TakeFrozenPicture(std::move(ready));
  }
}

void WaylandProgramShell::TakePicture(WaylandOverlay::PictureReady ready) {
  // An arming before KWin has answered waits for it, so that it looks as
  // every later one does.
  if (kwinAsked_) {
    afterKWin_ = std::move(ready);
    return;
  }
  TakeFrozenPicture(std::move(ready));
}

void WaylandProgramShell::AbandonPicture() {
  afterKWin_ = {};
  AbandonFrozenPicture();
}

void WaylandProgramShell::TakeFrozenPicture([[maybe_unused]] WaylandOverlay::PictureReady ready) {
#ifdef VORNEKA_PORTAL
  // Before anything is shown, so the picture holds no overlay. No time
  // limit: the desktop may first ask the user (GNOME does at the first
  // screenshot), and the arming waits for the answer however long it takes.
  screenshot_->Take(
      [this, ready = std::move(ready)](PortalResult result, Image picture) {
        const bool taken = result.outcome == PortalOutcome::Done && !picture.Empty();
        if (taken) frozen_ = std::move(picture);
        overlay_.SetFrozen(taken ? &frozen_ : nullptr);
        screen_.SetFrozen(taken ? &frozen_ : nullptr);
        ready(taken, RefusalFor(result.outcome));
      },
      PortalScreenshot::kNoTimeLimit);
#endif
}

void WaylandProgramShell::AbandonFrozenPicture() {
#ifdef VORNEKA_PORTAL
  if (screenshot_) screenshot_->Abandon();
#endif
}

WaylandProgramShell::~WaylandProgramShell() {
  connection_.SetOutputsChanged({});
  // A request still waited for is given up while the portal client that
  // made it is still there.
  overlay_.Hide();
}

void WaylandProgramShell::CreateForms() {
  shared_.CreateForms(form_);
  formsMade_ = true;
#ifdef VORNEKA_PORTAL
  shortcuts_ = std::make_unique<PortalShortcuts>([this] { shared_.events.Arm(); });
  captureShortcut_ = std::make_unique<PortalCaptureShortcut>(
      *shortcuts_, UserStateFile(QStringLiteral("portal-shortcut")),
      [this] { shared_.application.ShowNotification(kHowToBindText); });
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
  captureShortcut_->Update(QString::fromUtf16(u"Сделать скриншот"),
                           PreferredTrigger(vorneka::Settings.HotKey1, vorneka::Settings.HotKey2));
#endif
}

}  // namespace vorneka::linuxshell


