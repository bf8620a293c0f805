// A dialog's layout as data: the window and every component with its class,
// parent, bounds at 96 dpi, text, font, colours, state and tab order. Both
// shells build their native widgets from one such table (scaled by the
// display's dots per inch), so the layout is written once and a unit test
// holds it against the stated numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/Geometry.h"
#include "core/Image.h"

namespace vorneka::layout {

enum class Kind { Image, Label, PageControl, TabSheet, CheckBox, GroupBox, RadioButton, Edit, Button, Bevel };

// Colours by name: the system's (taken from the desktop's theme) and the
// fixed ones (Rgb below).
enum class Colour { Default, BtnFace, MenuBar, WindowText, White, Blue, Maroon };

// The fixed colours' pixels; system colours have none (returns kBlack).
constexpr Pixel FixedColour(Colour c) {
  switch (c) {
    case Colour::White:
      return Rgb(255, 255, 255);
    case Colour::Blue:
      return Rgb(0, 0, 255);
    case Colour::Maroon:
      return Rgb(128, 0, 0);
    default:
      return Rgb(0, 0, 0);
  }
}

enum class Picture { None, Banner, Program };

// Anchors: which of the parent's edges a control keeps its distance to.
enum Anchor : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
constexpr std::uint8_t kAnchorsDefault = akLeft | akTop;
constexpr std::uint8_t kAnchorsAll = akLeft | akTop | akRight | akBottom;

// State and behaviour flags.
enum Flag : std::uint32_t {
  kChecked = 1u << 0,      // check box or radio button checked in the layout
  kReadOnly = 1u << 1,     // edit
  kNoTabStop = 1u << 2,    // not reached with Tab although it has a tab order
  kDefault = 1u << 3,      // the default button: Enter presses it
  kTransparent = 1u << 4,  // label: the parent's pixels show behind the text
  kStretch = 1u << 5,      // image: picture stretched to the box
  kCentreText = 1u << 6,   // text centred in the box
  kAutoSize = 1u << 7,     // label: the box is the text's own size; bounds give only left, top
  kRaised = 1u << 8,       // bevel: the raised look
};

// Fonts by their Windows face name; a shell without that face substitutes
// its closest one. height is the character height in pixels at 96 dpi.
struct Font {
  std::u16string_view face = u"Tahoma";
  int height = 11;
  bool bold = false;
  bool underline = false;
  Colour colour = Colour::WindowText;
  friend bool operator==(const Font&, const Font&) = default;
};

struct Component {
  std::string_view name;
  Kind kind;
  std::string_view parent;  // empty: the form's client area
  Rect bounds;              // in the parent's client area (a tab sheet's: its page area); 96 dpi
  std::u16string_view text;
  Font font;
  Colour colour = Colour::Default;  // background; Default: the parent's
  Picture picture = Picture::None;
  std::uint8_t anchors = kAnchorsDefault;
  int tabOrder = -1;  // among the parent's children; -1 for controls without one
  std::uint32_t flags = 0;

  bool Has(Flag f) const { return (flags & f) != 0; }
};

struct Form {
  std::u16string_view caption;
  int clientWidth;
  int clientHeight;
  Font font;
  Colour colour;
  // Declaration order, which is also the stacking order of the graphic
  // controls (a later one is painted over an earlier one).
  std::span<const Component> components;

  // The component called name; nullptr when there is none.
  const Component* Find(std::string_view name) const {
    for (const Component& c : components)
      if (c.name == name) return &c;
    return nullptr;
  }
};

}  // namespace vorneka::layout
