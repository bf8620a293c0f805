// See ProgramForms.h.
#include "forms/App/ProgramForms.h"

#include <string>

#include "forms/About/AboutLayout.h"

namespace vorneka {

ProgramForms::ProgramForms(TSettings& settings, TForm_Background& background, IFormSteps& steps) {
  // The overlay's FormCreate runs guarded, so if it fails, BackgroundCreated and the dialogs still
  // follow.
  steps.Guarded([&] { background.FormCreate(); });
  steps.BackgroundCreated();
  settings_ = std::make_unique<TForm_SettingsProgram>(settings, background, steps.SettingsServices());
  steps.SettingsMade(*settings_);
  about_ = std::make_unique<TForm_About>(steps.AboutOpener(), std::u16string(HomePageAddress()));
  // The About form is created only after construction, under the same guard, so AboutMade is
  // reached even when it fails.
  steps.Guarded([&] { about_->FormCreate(); });
  steps.AboutMade(*about_);
  steps.FormsMade();
}

}  // namespace vorneka
