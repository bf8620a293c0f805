// Where a dialog's controls go when their texts, in the font the shell
// really has, are wider than the layout's boxes (drawn for Windows'
// Tahoma). A box grows to its text; what follows it on its row moves only
// as far as it must to stay clear of it; a container grows to keep its
// contents and its caption; the dialog grows last. Nothing moves where
// every text fits, so the table's places are kept exactly where the font is
// the one the layout was drawn for. Only widths change: every text is one
// line.
#pragma once

#include <span>
#include <vector>

#include "core/Geometry.h"
#include "forms/Layout/DialogLayout.h"

namespace vorneka::layout {

// What a shell measured for one component, in the units of the bounds it
// passes: the width the component needs for its text drawn whole (0: no
// text to fit) and, for an auto-sized label, its height.
struct Need {
  int width = 0;
  int height = 0;
};

struct FitMetrics {
  // How much narrower a tab control's page area is than the control.
  int pageInset = 8;
  // The least gap a control keeps before what follows it on its row
  // (the table's own gap when that is smaller).
  int gap = 6;
};

struct Fitted {
  std::vector<Rect> bounds;  // per component, in the table's order and terms
  int clientWidth = 0;
  int clientHeight = 0;
};

// bounds: each component's box as the shell places it (the table's,
// scaled to the display), clientWidth and clientHeight likewise; needs:
// one per component. The rules, per parent:
// - a control anchored on its left grows to its need; one anchored on the
//   right only grows to its left; an auto-sized label is its need's size;
// - a control anchored on the left starts at least the gap after each
//   control left of it on its row (the table's gap where that is smaller;
//   it moves only when that one grew or moved); controls that shared a
//   left edge in the table keep sharing it;
// - a container (a group box, a tab control's pages, the dialog) grows so
//   that, right of its contents, the margin stays that it had (at most its
//   left margin); a control stretched between its parent's sides makes the
//   parent grow by what it needs;
// - a parent's growth moves its children anchored on the right and widens
//   those anchored on both sides.
Fitted FitToText(const Form& form, std::span<const Rect> bounds, int clientWidth, int clientHeight,
                 std::span<const Need> needs, const FitMetrics& metrics);

// The table's own bounds, at 96 dpi.
std::vector<Rect> TableBounds(const Form& form);

}  // namespace vorneka::layout
