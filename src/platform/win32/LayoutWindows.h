// A dialog's native controls built from its layout table: one window per
// component, at its place and size scaled by the dialog's dots per inch (as
// MulDiv rounds), with Tahoma at the scaled character height; where a text
// measures wider than its box in the font the system has (Wine's Tahoma is
// wider than Windows'), the box grows and what follows it moves, up to the
// dialog's own size (FitToText). Each control's
// identifier is 100 + its component's row in the layout table. Pictures and
// the labels over them are drawn by their parent (owner-drawn statics), so a
// label over the banner lets the banner show through and a picture with
// alpha is blended over what lies beneath. Tab sheets are child dialogs laid
// over the tab control's page area; a group box's contents become its
// parent's children, so the dialog manager walks them in tab order. The
// z-order of each parent's children is the layout's tab order.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "forms/Layout/DialogLayout.h"
#include "forms/Layout/FitToText.h"
#include "platform/win32/DibSection.h"
#include "platform/win32/Window.h"

namespace vorneka::win32 {

class LayoutWindows {
 public:
  // Creates every component of form as children of dialog, laid out for the
  // dialog's current DPI. Throws vorneka::Error when a window cannot be made.
  LayoutWindows(const ErrorBox& errors, const layout::Form& form, HWND dialog);
  ~LayoutWindows();
  LayoutWindows(const LayoutWindows&) = delete;
  LayoutWindows& operator=(const LayoutWindows&) = delete;

  // The DPI the controls are laid out for, and a length at 96 dpi scaled to it.
  int Dpi() const { return dpi_; }
  int Scale(int length) const { return MulDiv(length, dpi_, 96); }
  // The client size the controls need at this DPI: the layout's, or more
  // where texts needed the room.
  SIZE ClientSize() const { return clientSize_; }
  // Lays everything out again for dpi (the window moved to another monitor).
  void Relayout(int dpi);

  // The window of the component called name (a tab sheet's page window);
  // nullptr when there is none.
  HWND Handle(std::string_view name) const;
  // The component whose window has the control identifier id; nullptr for
  // other identifiers.
  const layout::Component* ComponentOfId(int id) const;
  int IdOf(std::string_view name) const;

  // The page control's active page, and making page index the shown one.
  int ActivePage() const;
  void SelectPage(int index);

  // Only the checked button of a radio group is a tab stop (Tab goes to
  // the group's choice, the arrows move within it); call after the checks
  // change.
  void SyncRadioTabStops();

  // A label's font colour and underline, changed at run time (the About
  // link's two looks); repaints it.
  void SetLabelLook(std::string_view name, COLORREF colour, bool underline);

  // The dialog (and its tab sheets) pass these on: WM_DRAWITEM for the
  // owner-drawn pictures, labels and bevel; WM_CTLCOLOR* for a control with
  // a colour of its own (returns nullptr for the default handling).
  bool DrawItem(const DRAWITEMSTRUCT& item);
  HBRUSH ControlColour(HDC dc, HWND control);

 private:
  struct Control {
    const layout::Component* component;
    HWND hwnd = nullptr;
    HWND parent = nullptr;   // its Win32 parent (the dialog or a page)
    // A colour set at run time (the About link's looks); otherwise the
    // layout's, resolved when painting, so a change of the system's
    // colours (high contrast switched on) is followed.
    bool lookSet = false;
    COLORREF textColour = 0;
    bool underline = false;
  };
  class Page;

  void CreateChildren(std::string_view layoutParent, HWND parent);
  void Create(const layout::Component& c, HWND parent, bool firstRadio);
  void Layout();
  HFONT FontFor(const layout::Font& font, bool underline);
  SIZE TextSize(const Control& c);
  Control* Find(HWND hwnd);
  const Control* Find(std::string_view name) const;
  layout::Need NeedOf(const Control& c);
  void DrawPicture(HDC dc, layout::Picture picture, const RECT& box);
  void DrawBeneath(HDC dc, const Control& c);
  static COLORREF TextColour(const Control& c);

  const ErrorBox& errors_;
  const layout::Form& form_;
  HWND dialog_;
  int dpi_ = 96;
  SIZE clientSize_{};
  std::vector<Control> controls_;  // in declaration order
  std::vector<std::unique_ptr<Page>> pages_;
  std::map<std::tuple<int, bool, bool>, HFONT> fonts_;  // height, bold, underline
  std::unique_ptr<DibSection> programPicture_;  // premultiplied for GdiAlphaBlend
};

// The DPI of window (GetDpiForWindow where the system has it, otherwise the
// screen's LOGPIXELSY).
int DpiOf(HWND window);

}  // namespace vorneka::win32
