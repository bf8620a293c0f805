// The entry point of the vorneka program on Linux: refuses a second copy in
// the user's session, creates the forms with the overlay hidden and runs
// the event loop until the main form closes. The exit code is 0 both for a
// refused copy and for a normal end.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "core/TextCodec.h"
#include "forms/App/SingleInstance.h"
#include "platform/x11/ExecutableLocation.h"
#include "platform/x11/InstanceLock.h"
#include "platform/x11/ProgramShell.h"
#include "platform/x11/QtText.h"
#include "platform/x11/SessionEnd.h"
#include "platform/x11/XDisplay.h"

namespace {

using vorneka::ToQString;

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
  ProgramShell program(*display, exe.folder, exe.fileName);
  program.CreateForms();
  // The session's end writes the settings as "Выход" does, then the loop
  // ends and the program's objects give back the key grabs.
  const SessionEnd sessionEnd([&program] { program.Background().WriteSettingsAtSessionEnd(); });
  return QApplication::exec();
}
