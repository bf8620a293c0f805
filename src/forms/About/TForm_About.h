// The About dialog: static texts from its layout, and the home page's link
// with its two looks (plain: blue, no underline, default cursor; hovered:
// maroon, underlined, hand cursor). A click opens the address.
#pragma once

#include <string>

#include "core/Image.h"
#include "ports/IAddressOpener.h"

namespace vorneka {

enum class TCursor { crDefault, crHandPoint };

// What a shell shows of the link label; it re-reads this after each handler.
struct LinkLook {
  Pixel colour;
  bool underline = false;
  bool bold = false;
  TCursor cursor = TCursor::crDefault;
  friend bool operator==(const LinkLook&, const LinkLook&) = default;
};

class TForm_About {
 public:
  // address is the home page that a click opens.
  TForm_About(IAddressOpener& opener, std::u16string address);

  // The look of Label_HomePage as the handlers leave it.
  const LinkLook& Label_HomePage() const { return link_; }

  void FormCreate();
  // Every mouse move over the link.
  void Label_HomePageMouseMove();
  void Label_HomePageMouseLeave();
  void Label_HomePageClick();

 private:
  IAddressOpener& opener_;
  std::u16string address_;
  LinkLook link_;
};

}  // namespace vorneka
