// The settings dialog's layout: client 674 x 409 at 96 dpi, Tahoma 8 pt,
// every component as the shells build it.
#pragma once

#include "forms/Layout/DialogLayout.h"

namespace vorneka {

const layout::Form& SettingsProgramLayout();

}  // namespace vorneka
