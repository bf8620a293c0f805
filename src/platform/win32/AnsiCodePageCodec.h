// The system's 8-bit code page (CP_ACP) as a TextCodec, for the settings file
// this program creates. The code page is whatever the system uses (1251 on a
// Russian Windows); nothing assumes UTF-8.
#pragma once

#include "core/TextCodec.h"

namespace vorneka::win32 {

class AnsiCodePageCodec final : public TextCodec {
 public:
  std::u16string Decode(std::string_view bytes) const override;
  std::string Encode(std::u16string_view text) const override;
};

}  // namespace vorneka::win32
