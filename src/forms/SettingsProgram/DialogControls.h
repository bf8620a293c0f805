// The settings dialog's controls as plain values: what a check box, a radio
// button, an edit and a page control hold. The handlers work on these; a
// shell copies its widgets' state in before a handler runs and the values
// back out after it, so the behaviour is tested without any widget.
#pragma once

#include <string>

namespace vorneka {

struct TCheckBox {
  bool Checked = false;
};

// Radio buttons of one parent exclude each other; the form checks one
// through its CheckRadio, which clears the others of its group.
struct TRadioButton {
  bool Checked = false;
};

struct TEdit {
  std::u16string Text;
  int SelStart = 0;  // the caret, 0 to Text's length
};

struct TPageControl {
  int ActivePageIndex = 0;
};

}  // namespace vorneka
