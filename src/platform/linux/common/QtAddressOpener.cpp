// See QtAddressOpener.h.
#include "platform/linux/common/QtAddressOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

// The address goes to QUrl unchanged, parsed in its default tolerant mode, and openUrl's result is
// dropped.
void QtAddressOpener::Open(const std::u16string& address) { QDesktopServices::openUrl(QUrl(ToQString(address))); }

}  // namespace vorneka::linuxshell
