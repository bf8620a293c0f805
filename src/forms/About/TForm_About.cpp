// See TForm_About.h.
#include "forms/About/TForm_About.h"

#include <utility>

#include "forms/About/AboutLayout.h"

namespace vorneka {

namespace {
constexpr Pixel kClBlue = layout::FixedColour(layout::Colour::Blue);
constexpr Pixel kClMaroon = layout::FixedColour(layout::Colour::Maroon);
}  // namespace

// link_.cursor keeps its default; only the colour and the two style flags come from the layout.
TForm_About::TForm_About(IAddressOpener& opener, std::u16string address)
    : opener_(opener), address_(std::move(address)) {
  // The link's font as laid out, before FormCreate colours it.
  const layout::Font& font = AboutLayout().Find("Label_HomePage")->font;
  link_.colour = layout::FixedColour(font.colour);
  link_.bold = font.bold;
  link_.underline = font.underline;
}

// Only the colour changes; underline stays as laid out until the first hover.
void TForm_About::FormCreate() { link_.colour = kClBlue; }

void TForm_About::Label_HomePageMouseMove() {
  link_.underline = true;  // other style flags stay
  link_.colour = kClMaroon;
  link_.cursor = TCursor::crHandPoint;
}

// Restores the plain look; neither handler touches bold.
void TForm_About::Label_HomePageMouseLeave() {
  link_.underline = false;
  link_.colour = kClBlue;
  link_.cursor = TCursor::crDefault;
}

// address_ is the string given at construction, not HomePageAddress() itself.
void TForm_About::Label_HomePageClick() { opener_.Open(address_); }

}  // namespace vorneka
