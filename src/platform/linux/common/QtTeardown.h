// The end of the program once its own objects are gone.
//
// Qt 6.4's Wayland plugin can hang in its own teardown: the display's
// destructor waits for its event thread, which waits for a read the main
// thread began and never ends (a refused second copy stopped there on
// Debian 12 under load). By then nothing is left that the system does not
// release, so a Wayland run ends without that teardown.
#pragma once

namespace vorneka::linuxshell {

// Called with the program's exit status while Qt's application still
// exists: on Wayland flushes the output and ends the process here; on X11
// returns status for main to return through Qt's ordinary teardown.
int EndBeforeQtTeardown(int status);

}  // namespace vorneka::linuxshell
