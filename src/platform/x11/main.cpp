// The entry point of the vorneka program on Linux: refuses a second copy in
// the user's session, creates the forms with the overlay hidden and runs
// the event loop until the main form closes. The exit code is 0 both for a
// refused copy and for a normal end.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "core/Settings.h"
#include "core/TextCodec.h"
#include "forms/App/ApplicationTitle.h"
#include "forms/App/SingleInstance.h"
#include "forms/Background/CaptureOutput.h"
#include "forms/Background/TForm_Background.h"
#include "platform/x11/ErrorBox.h"
#include "platform/x11/ExeFolderSettingsFile.h"
#include "platform/x11/ExecutableLocation.h"
#include "platform/x11/InstanceLock.h"
#include "platform/x11/QtClipboard.h"
#include "platform/x11/QtTextRenderer.h"
#include "platform/x11/QtTimers.h"
#include "platform/x11/ShellApplication.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11Overlay.h"
#include "platform/x11/X11Screen.h"
#include "platform/x11/X11ScreenGrab.h"
#include "platform/x11/XDisplay.h"
#include "platform/x11/XScreenReader.h"
#include "resources/Pictures.h"

namespace {

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// The warning of a refused second copy. The text's CR LF is a Windows line
// break; Qt breaks lines at LF.
void WarnSecondCopy() {
  QString text = ToQString(vorneka::kSingleInstanceText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Warning, ToQString(vorneka::kSingleInstanceCaption), text, QMessageBox::Ok);
  box.exec();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vorneka;
  using namespace vorneka::x11;

  // The shell talks to the X server itself; Qt must use the same display.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // closing a dialog does not end the program

  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const InstanceLock lock(runtimeDir != nullptr ? runtimeDir : "", ToUtf8(kSingleInstanceName));
  if (lock.GetState() == InstanceLock::State::kHeldByOther) {
    WarnSecondCopy();
    return 0;
  }

  const std::unique_ptr<XDisplay> display = XDisplay::Open();
  if (!display) {
    std::fprintf(stderr, "vorneka: cannot open the X display\n");
    return 1;
  }

  const ExecutableLocation exe = ReadExecutableLocation();
  const ErrorBox errors(ApplicationTitle(exe.fileName));

  XScreenReader screenReader(*display);
  X11Screen screen(*display);
  X11Overlay window(*display, screenReader, screen, errors);
  X11HotKeys hotKeys(*display, errors);
  X11Input input(*display, screen);
  QtTimers timers(errors);
  ShellApplication application(errors, pictures::TrayPicture());
  ExeFolderSettingsFile settingsFile(exe.folder);
  X11ScreenGrab screenGrab(screenReader, [&screen] { return screen.Origin(); });
  QtClipboard clipboard;
  SystemClock clock;
  CaptureOutput capture(screenGrab, clipboard, clock, exe.folder, u'/');
  QtTextRenderer text;

  TForm_Background Form_Background(
      Settings, BackgroundServices{window, screen, hotKeys, input, timers, application, settingsFile, capture, text,
                                   pictures::Hint()});
  window.Attach(Form_Background);
  hotKeys.SetHandler([&Form_Background](int id) { Form_Background.WMHotKey(id); });
  errors.Run([&] { Form_Background.FormCreate(); });
  application.Attach(Form_Background);
  // The settings and About forms come next; until they are built, their
  // windows are the application's hidden dialog shells.

  return QApplication::exec();
}
