// A clipboard for tests: holds one picture, so a test can see whether a
// capture replaced the former content or left it alone, and can refuse to
// open as a clipboard held by another program does.
#pragma once

#include <optional>

#include "core/Error.h"
#include "ports/IClipboard.h"

namespace vorneka {

class FakeClipboard final : public IClipboard {
 public:
  void SetImage(const Image& picture) override {
    ++sets;
    if (fail) throw Error(u"Cannot open clipboard");
    content = picture;
  }

  std::optional<Image> content;
  int sets = 0;
  bool fail = false;
};

}  // namespace vorneka
