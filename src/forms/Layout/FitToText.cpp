// See FitToText.h.
#include "forms/Layout/FitToText.h"

#include <algorithm>
#include <string_view>

namespace vorneka::layout {

namespace {

// How a child follows its parent's growth: it keeps its place, it moves right, or it widens.
enum class Hold { Left, Right, Both };

// Both side anchors give Both; a right anchor alone gives Right; every other case, including a
// control with neither side anchor, counts as Left.
Hold HoldOf(const Component& c) {
  const bool left = (c.anchors & akLeft) != 0, right = (c.anchors & akRight) != 0;
  if (left && right) return Hold::Both;
  return right ? Hold::Right : Hold::Left;
}

bool Contains(Kind kind) { return kind == Kind::GroupBox || kind == Kind::TabSheet; }

// table_ keeps the incoming boxes untouched as the reference for every rule, out_ gathers the
// result, and grow_ holds each child's own growth as OwnGrowth found it.
class Fitter {
 public:
  Fitter(const Form& form, std::span<const Rect> bounds, std::span<const Need> needs, const FitMetrics& metrics)
      : form_(form), table_(bounds.begin(), bounds.end()), needs_(needs), metrics_(metrics),
        out_(table_), grow_(table_.size(), 0) {
    // Auto-sized labels take their measured size at once, so the row checks in PlaceLeftHeld see
    // their real extent from the first pass.
    for (std::size_t i = 0; i < table_.size(); ++i) {
      if (!form_.components[i].Has(kAutoSize)) continue;
      out_[i].width = needs_[i].width;
      out_[i].height = needs_[i].height;
    }
  }

  std::vector<Rect> Bounds() && { return std::move(out_); }

  // Lays out parent's children within width (a parent's own width before it
  // grows); returns how much wider the parent must become for them.
  int FitChildren(std::string_view parent, int width) {
    std::vector<std::size_t> children;
    for (std::size_t i = 0; i < table_.size(); ++i)
      if (form_.components[i].parent == parent && form_.components[i].kind != Kind::TabSheet) children.push_back(i);

    // OwnGrowth recurses into containers through FitChildren, so inner growth is known before this
    // level's left edges are placed.
    for (std::size_t i : children) grow_[i] = OwnGrowth(i);
    PlaceLeftHeld(children);

    int growth = 0;
    // -1 marks that no left-held child has been seen yet.
    int margin = -1, right = -1;
    for (std::size_t i : children) {
      const Component& c = form_.components[i];
      switch (HoldOf(c)) {
        case Hold::Left:
          // The margin kept is the smallest left margin, or right margin for a fixed-width box: in
          // width 200, a box at left 10 and 150 wide gives min(10, 40) = 10.
          margin = margin < 0 ? table_[i].left : std::min(margin, table_[i].left);
          if (!c.Has(kAutoSize)) margin = std::min(margin, width - table_[i].Right());
          right = std::max(right, out_[i].Right());
          break;
        case Hold::Both:
          growth = std::max(growth, grow_[i]);
          break;
        case Hold::Right:
          break;
      }
    }
    // With the rightmost edge at 205, margin 10 and width 200, the parent grows by 15; with no
    // left-held child, only the stretched children's growth counts.
    if (right >= 0) growth = std::max(growth, right + std::max(margin, 0) - width);
    return growth;
  }

  // Moves and widens parent's children for its growth by extra, down to the
  // innermost ones.
  void Anchor(std::string_view parent, int extra) {
    // Children anchored on both sides take the parent's whole extra width. Right-held ones move by
    // extra minus their own growth and widen by that growth, so their right edge moves exactly by
    // extra.
    for (std::size_t i = 0; i < table_.size(); ++i) {
      const Component& c = form_.components[i];
      if (c.parent != parent || c.kind == Kind::TabSheet) continue;
      int total = grow_[i];
      switch (HoldOf(c)) {
        case Hold::Left:  // placed by PlaceLeftHeld
          break;
        case Hold::Both:
          total = extra;
          out_[i].width = table_[i].width + extra;
          break;
        case Hold::Right:
          out_[i].left = table_[i].left + extra - grow_[i];
          out_[i].width = table_[i].width + grow_[i];
          break;
      }
      // The extra passed down is the child's own growth, or the parent's extra for a stretched
      // child.
      if (Contains(c.kind)) Anchor(c.name, total);
      if (c.kind == Kind::PageControl)
        for (const Component& sheet : form_.components)
          if (sheet.kind == Kind::TabSheet && sheet.parent == c.name) Anchor(sheet.name, total);
    }
  }

 private:
  // How much wider component i must be for its own text and its contents.
  int OwnGrowth(std::size_t i) {
    const Component& c = form_.components[i];
    if (c.Has(kAutoSize)) return 0;
    // A need of 0 (no text) never makes a box grow.
    int growth = std::max(0, needs_[i].width - table_[i].width);
    if (Contains(c.kind)) growth = std::max(growth, FitChildren(c.name, table_[i].width));
    if (c.kind == Kind::PageControl) {
      for (const Component& sheet : form_.components)
        if (sheet.kind == Kind::TabSheet && sheet.parent == c.name)
          growth = std::max(growth, FitChildren(sheet.name, table_[i].width - metrics_.pageInset));
    }
    return growth;
  }

  // Overlap of the vertical spans; boxes that only touch are not on one row.
  bool SameRow(std::size_t a, std::size_t b) const {
    return out_[a].top < out_[b].Bottom() && out_[b].top < out_[a].Bottom();
  }

  // The left edge each left-held child needs: clear of every control left
  // of it on its row by the least gap (or the table's, when that is
  // smaller), and level with the controls it was level with. Edges only
  // move right, so this settles.
  void PlaceLeftHeld(const std::vector<std::size_t>& children) {
    std::vector<std::size_t> held;
    for (std::size_t i : children)
      if (HoldOf(form_.components[i]) == Hold::Left) held.push_back(i);
    for (std::size_t i : held) out_[i].width = form_.components[i].Has(kAutoSize) ? needs_[i].width
                                                                                   : table_[i].width + grow_[i];
    // Repeats until no edge moves; edges only move right, so the loop ends.
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t c : held) {
        int left = out_[c].left;
        for (std::size_t b : held) {
          if (b == c) continue;
          // Boxes that shared a left edge in the table follow the one that has moved furthest.
          if (table_[b].left == table_[c].left) left = std::max(left, out_[b].left);
          if (!SameRow(b, c)) continue;
          if (form_.components[b].Has(kAutoSize)) {
            if (table_[b].left < table_[c].left) left = std::max(left, out_[b].Right() + metrics_.gap);
          } else if (table_[b].Right() <= table_[c].left) {
            // A table gap of 4 is kept at 4 (smaller than gap 6): a neighbour now ending at 120
            // puts this edge at 124 or more.
            left = std::max(left, out_[b].Right() + std::min(table_[c].left - table_[b].Right(), metrics_.gap));
          }
        }
        if (left != out_[c].left) {
          out_[c].left = left;
          moved = true;
        }
      }
    }
  }

  const Form& form_;
  std::vector<Rect> table_;
  std::span<const Need> needs_;
  FitMetrics metrics_;
  std::vector<Rect> out_;
  std::vector<int> grow_;
};

}  // namespace

// The form is the root parent, named by the empty string; only the width grows, so the height
// passes through unchanged.
Fitted FitToText(const Form& form, std::span<const Rect> bounds, int clientWidth, int clientHeight,
                 std::span<const Need> needs, const FitMetrics& metrics) {
  Fitter fitter(form, bounds, needs, metrics);
  const int growth = fitter.FitChildren("", clientWidth);
  fitter.Anchor("", growth);
  return Fitted{std::move(fitter).Bounds(), clientWidth + growth, clientHeight};
}

std::vector<Rect> TableBounds(const Form& form) {
  std::vector<Rect> bounds;
  bounds.reserve(form.components.size());
  for (const Component& c : form.components) bounds.push_back(c.bounds);
  return bounds;
}

}  // namespace vorneka::layout
