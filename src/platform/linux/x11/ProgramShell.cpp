// See ProgramShell.h.
#include "platform/linux/x11/ProgramShell.h"

#include "platform/linux/common/UserFolders.h"

#include "core/Settings.h"
#include "forms/About/AboutLayout.h"
#include "forms/App/ApplicationTitle.h"
#include "resources/Pictures.h"

namespace vorneka::x11 {

ProgramShell::ProgramShell(XDisplay& display, const std::u16string& exeFolder, const std::u16string& exeName)
    : errors_(ApplicationTitle(exeName)),
      screenReader_(display),
      screen_(display),
      window_(display, screenReader_, screen_, errors_),
      hotKeys_(display, errors_),
      input_(display, screen_),
      timers_(errors_),
      application_(errors_, pictures::TrayPicture()),
      place_(ChooseLinuxSettingsPlace(exeFolder)),
      settingsFile_(place_),
      screenGrab_(screenReader_, [this] { return screen_.Origin(); }),
      capture_(screenGrab_, clipboard_, clock_, place_.defaultSavePath, u'/'),
      form_(Settings, BackgroundServices{window_, screen_, hotKeys_, input_, timers_, application_, settingsFile_,
                                         capture_, text_, pictures::Hint()}),
      exePath_(exeFolder + u"/" + exeName),
      settingsDialog_(errors_, display),
      aboutDialog_(errors_) {
  window_.Attach(form_);
  window_.SetNotifier([this](const std::u16string& text) { application_.ShowNotification(text); });
  hotKeys_.SetHandler([this](int id) { form_.WMHotKey(id); });
}

void ProgramShell::CreateForms() {
  errors_.Run([&] { form_.FormCreate(); });
  settingsForm_ = std::make_unique<TForm_SettingsProgram>(
      vorneka::Settings, form_,
      SettingsProgramServices{settingsDialog_, autostart_, folderBrowser_, exePath_, u'/'});
  settingsDialog_.Attach(*settingsForm_);
  aboutForm_ = std::make_unique<TForm_About>(addressOpener_, std::u16string(HomePageAddress()));
  aboutDialog_.Attach(*aboutForm_);
  application_.SetDialogs([this] { settingsDialog_.Show(); }, [this] { aboutDialog_.Show(); });
  application_.Attach(form_);
}

}  // namespace vorneka::x11
