// See QtAddressOpener.h.
#include "platform/x11/QtAddressOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/x11/QtText.h"

namespace vorneka::x11 {

// openUrl's result is dropped, so a failed open goes unreported.
void QtAddressOpener::Open(const std::u16string& address) { QDesktopServices::openUrl(QUrl(ToQString(address))); }

}  // namespace vorneka::x11
