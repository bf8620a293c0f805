// Where the running program's file is. Its folder holds Settings.ini and is
// the default save folder; its name gives the application title.
#pragma once

#include <string>

namespace vorneka::linuxshell {

struct ExecutableLocation {
  std::u16string folder;    // without a trailing '/'
  std::u16string fileName;  // e.g. u"vorneka"
};

// From /proc/self/exe; empty fields when it cannot be read.
ExecutableLocation ReadExecutableLocation();

}  // namespace vorneka::linuxshell
