// The clipboard given a picture as a device-dependent bitmap (CF_BITMAP);
// the system offers the DIB formats from it. The owner window is needed:
// with no owner, EmptyClipboard leaves the clipboard ownerless and
// SetClipboardData fails.
#pragma once

#include <windows.h>

#include "ports/IClipboard.h"

namespace vorneka::win32 {

class Win32Clipboard : public IClipboard {
 public:
  explicit Win32Clipboard(HWND owner) : owner_(owner) {}
  void SetImage(const Image& picture) override;

 private:
  HWND owner_;
};

}  // namespace vorneka::win32
