// The About dialog's layout: client 404 x 163 at 96 dpi, the banner with
// the program's name and version, the description, the author, the home
// page's link and the two notice lines.
#pragma once

#include <string_view>

#include "forms/Layout/DialogLayout.h"

namespace vorneka {

// The publisher's home page, a build setting (VORNEKA_HOME_PAGE).
std::u16string_view HomePageAddress();

const layout::Form& AboutLayout();

}  // namespace vorneka
