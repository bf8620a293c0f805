// See ProgramShell.h.
#include "platform/linux/x11/ProgramShell.h"

#include "core/Settings.h"
#include "platform/linux/x11/XKeyCodes.h"
#include "resources/Pictures.h"

namespace vorneka::x11 {

// Members are built in declaration order, so xembedTray_ exists before shared_ keeps its address,
// and rootReader_ and screen_ exist before window_. shared_ is handed form_ and a lambda reading
// window_ before either is built, so it may use them only after construction.
ProgramShell::ProgramShell(XDisplay& display, const std::u16string& exeFolder, const std::u16string& exeName)
    : xembedTray_(display),
      shared_(exeFolder, exeName,
              [&display](unsigned keycode) { return LatinLetterForKeyCode(display.Get(), keycode); },
              [this] { return window_.WholeFramePutMs(); }, form_, &xembedTray_),
      rootReader_(display),
      screen_(display),
      window_(display, rootReader_, screen_, shared_.events),
      hotKeys_(display, shared_.events),
      input_(display, screen_),
      screenGrab_(rootReader_, [this] { return screen_.Origin(); }),
      capture_(screenGrab_, clipboard_, shared_.clock, shared_.place.defaultSavePath, u'/'),
      form_(Settings, BackgroundServices{window_, screen_, hotKeys_, input_, shared_.timers, shared_.application,
                                         shared_.settingsFile, capture_, shared_.text, pictures::Hint()}) {}

}  // namespace vorneka::x11
