// See SharedShell.h.
#include "platform/linux/common/SharedShell.h"

#include <utility>

#include "core/Settings.h"
#include "forms/App/ApplicationTitle.h"
#include "platform/linux/common/UserFolders.h"
#include "resources/Pictures.h"

namespace vorneka::linuxshell {

// The ErrorBox title made from exeName is the title the tray tooltip and notifications show. The
// two dialog lambdas reach settingsDialog and aboutDialog, which are built later in this list, so
// they must only run once the forms exist. exePath_ joins folder and name with '/', e.g. "/opt/v"
// and "vorneka" give "/opt/v/vorneka".
SharedShell::SharedShell(const std::u16string& exeFolder, const std::u16string& exeName,
                         std::function<int(unsigned keycode)> letterForKey, std::function<qint64()> timerLead,
                         TForm_Background& background, IDisplayTray* displayTray)
    : errors(ApplicationTitle(exeName)),
      events(background, errors, application),
      timers(events, std::move(timerLead)),
      application(errors.Title(), events, pictures::TrayPicture(), displayTray, [this] { settingsDialog.Show(); },
                  [this] { aboutDialog.Show(); }),
      place(ChooseLinuxSettingsPlace(exeFolder)),
      settingsFile(place),
      settingsDialog(events, std::move(letterForKey)),
      aboutDialog(events),
      exePath_(exeFolder + u"/" + exeName) {}

SharedShell::~SharedShell() = default;

void SharedShell::CreateForms(TForm_Background& background) {
  // IFormSteps is a private base, so the conversion is done here, inside a member. ProgramForms
  // calls back through it: SettingsMade and AboutMade attach the dialogs, and FormsMade shows the
  // tray icon.
  IFormSteps& steps = *this;
  forms_ = std::make_unique<ProgramForms>(vorneka::Settings, background, steps);
}

SettingsProgramServices SharedShell::SettingsServices() {
  // '/' is the path separator the settings form uses on Linux.
  return SettingsProgramServices{settingsDialog, autostart_, folderBrowser_, exePath_, u'/'};
}

}  // namespace vorneka::linuxshell
