// See LayoutWindows.h.
#include "platform/win32/LayoutWindows.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <string>

#include "core/Error.h"
#include "forms/Layout/FitToText.h"
#include "platform/win32/WideText.h"
#include "resources/Pictures.h"

namespace vorneka::win32 {

using layout::Component;
using layout::Kind;

namespace {

constexpr int kFirstId = 100;
constexpr int kRowGap = 6;  // the least gap a wider text leaves between controls on a row, at 96 dpi
// What a control draws beside its text, at 96 dpi: a group box's frame
// keeps its caption 7 pixels in from either side; a check box's or radio
// button's mark and gap; a push button's frame.
constexpr int kGroupBoxCaptionMargin = 7;
constexpr int kCheckMarkRoom = 16;
constexpr int kButtonFrameRoom = 4;

std::wstring WideOf(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

COLORREF ColourRef(layout::Colour c) {
  switch (c) {
    case layout::Colour::BtnFace:
      return GetSysColor(COLOR_BTNFACE);
    case layout::Colour::MenuBar:
      return GetSysColor(COLOR_MENUBAR);
    case layout::Colour::Default:
    case layout::Colour::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    default: {
      const Pixel p = layout::FixedColour(c);
      return RGB(RedOf(p), GreenOf(p), BlueOf(p));
    }
  }
}

// The system colour index of a control's own background, or -1 for none.
int SystemColourIndex(layout::Colour c) {
  switch (c) {
    case layout::Colour::BtnFace:
      return COLOR_BTNFACE;
    case layout::Colour::MenuBar:
      return COLOR_MENUBAR;
    default:
      return -1;
  }
}

bool OwnerDrawn(const Component& c) {
  return c.kind == Kind::Image || c.kind == Kind::Bevel || (c.kind == Kind::Label && c.Has(layout::kTransparent));
}

// The tab's body texture behind a tab sheet, where the system has themes.
// UxTheme is not one of the DLLs the system always takes from System32, so
// it is loaded from there by path rather than imported (an import would
// take a planted copy from beside the executable).
void EnableTabTexture(HWND page) {
  using EnableFn = decltype(&EnableThemeDialogTexture);
  static const auto enable = [] {
    HMODULE uxtheme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return uxtheme ? reinterpret_cast<EnableFn>(
                         reinterpret_cast<void*>(GetProcAddress(uxtheme, "EnableThemeDialogTexture")))
                   : nullptr;
  }();
  if (enable) enable(page, ETDT_ENABLETAB);
}

}  // namespace

int DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow && window) {
    if (const UINT dpi = getDpiForWindow(window)) return int(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// A tab sheet: a child dialog over the tab control's page area, so the
// dialog manager walks into its controls (WS_EX_CONTROLPARENT) and a themed
// system gives it the tab's body texture. Its controls' notifications go on
// to the dialog.
class LayoutWindows::Page final : public Window {
 public:
  Page(const ErrorBox& errors, LayoutWindows& owner, HWND dialog) : Window(errors), owner_(owner), dialog_(dialog) {
    Create(L"VornekaTabSheet", WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN, L"", dialog, 0,
           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true);
    EnableTabTexture(Handle());
  }

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
      case WM_NOTIFY:
      case WM_DRAWITEM:
        return SendMessageW(dialog_, message, wParam, lParam);
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORBTN:
        if (HBRUSH brush = owner_.ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
          return reinterpret_cast<LRESULT>(brush);
        break;
      default:
        break;
    }
    return Default(message, wParam, lParam);
  }

  LayoutWindows& owner_;
  HWND dialog_;
};

LayoutWindows::LayoutWindows(const ErrorBox& errors, const layout::Form& form, HWND dialog)
    : errors_(errors), form_(form), dialog_(dialog), dpi_(DpiOf(dialog)) {
  static const bool commonControls = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)commonControls;
  controls_.reserve(form.components.size());
  for (const Component& c : form.components) controls_.push_back(Control{&c});
  for (Control& c : controls_) c.underline = c.component->font.underline;
  CreateChildren("", dialog_);
  Layout();
  SelectPage(0);
}

LayoutWindows::~LayoutWindows() {
  for (Control& c : controls_)
    if (c.hwnd) DestroyWindow(c.hwnd);
  pages_.clear();
  for (const auto& entry : fonts_) DeleteObject(entry.second);
}

// The children of layoutParent in their tab order (the z-order the dialog
// manager walks), a group box's contents in its place and the box itself
// below them (it draws only its frame); then the controls without a tab
// order, the later-declared on top, as they are stacked.
void LayoutWindows::CreateChildren(std::string_view layoutParent, HWND parent) {
  std::vector<const Component*> tabbed, rest;
  for (const Component& c : form_.components) {
    if (c.parent != layoutParent || c.kind == Kind::TabSheet) continue;
    (c.tabOrder >= 0 ? tabbed : rest).push_back(&c);
  }
  std::stable_sort(tabbed.begin(), tabbed.end(),
                   [](const Component* a, const Component* b) { return a->tabOrder < b->tabOrder; });
  bool radioSeen = false;
  for (const Component* c : tabbed) {
    if (c->kind == Kind::GroupBox) {
      CreateChildren(c->name, parent);
      Create(*c, parent, false);
    } else if (c->kind == Kind::PageControl) {
      Create(*c, parent, false);
      for (const Component& sheet : form_.components) {
        if (sheet.kind != Kind::TabSheet || sheet.parent != c->name) continue;
        pages_.push_back(std::make_unique<Page>(errors_, *this, dialog_));
        Control& page = controls_[std::size_t(&sheet - form_.components.data())];
        page.hwnd = pages_.back()->Handle();
        page.parent = dialog_;
        SetWindowLongPtrW(page.hwnd, GWLP_ID, kFirstId + LONG_PTR(&sheet - form_.components.data()));
        CreateChildren(sheet.name, page.hwnd);
      }
    } else {
      Create(*c, parent, c->kind == Kind::RadioButton && !radioSeen);
      radioSeen = radioSeen || c->kind == Kind::RadioButton;
    }
  }
  for (auto it = rest.rbegin(); it != rest.rend(); ++it) Create(**it, parent, false);
}

void LayoutWindows::Create(const Component& c, HWND parent, bool firstRadio) {
  const wchar_t* className = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  // A group box only holds its controls; of a radio group only the checked
  // button is a stop (SyncRadioTabStops keeps it so).
  const bool tabStop = c.tabOrder >= 0 && !c.Has(layout::kNoTabStop) && c.kind != Kind::GroupBox &&
                       (c.kind != Kind::RadioButton || c.Has(layout::kChecked));
  switch (c.kind) {
    case Kind::Image:
    case Kind::Bevel:
      style |= SS_OWNERDRAW;
      break;
    case Kind::Label:
      style |= OwnerDrawn(c) ? SS_OWNERDRAW : (SS_NOPREFIX | (c.Has(layout::kCentreText) ? SS_CENTER : SS_LEFT));
      break;
    case Kind::PageControl:
      className = WC_TABCONTROLW;
      // Not clipped by the tab sheets laid over its page area: they lie
      // below it in the z-order (after it in the tab order) and paint after it.
      style = WS_CHILD | WS_VISIBLE | WS_GROUP;
      break;
    case Kind::CheckBox:
      className = L"BUTTON";
      style |= BS_AUTOCHECKBOX | WS_GROUP;
      break;
    case Kind::RadioButton:
      className = L"BUTTON";
      style |= BS_AUTORADIOBUTTON | (firstRadio ? WS_GROUP : 0);
      break;
    case Kind::Edit:
      className = L"EDIT";
      exStyle = WS_EX_CLIENTEDGE;
      style |= ES_AUTOHSCROLL | WS_GROUP | (c.Has(layout::kCentreText) ? ES_CENTER : ES_LEFT) |
               (c.Has(layout::kReadOnly) ? ES_READONLY : 0);
      break;
    case Kind::GroupBox:
      className = L"BUTTON";
      style |= BS_GROUPBOX | WS_GROUP;
      break;
    case Kind::Button:
      className = L"BUTTON";
      style |= WS_GROUP | (c.Has(layout::kDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
    case Kind::TabSheet:
      return;
  }
  if (tabStop) style |= WS_TABSTOP;
  const std::size_t index = std::size_t(&c - form_.components.data());
  const std::wstring text = WideOf(c.text);
  HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(INT_PTR(kFirstId + int(index))), GetModuleHandleW(nullptr),
                              nullptr);
  if (!hwnd) throw Error(u"Error creating window");
  Control& control = controls_[index];
  control.hwnd = hwnd;
  control.parent = parent;
  if (c.kind == Kind::PageControl) {
    int page = 0;
    for (const Component& sheet : form_.components) {
      if (sheet.kind != Kind::TabSheet || sheet.parent != c.name) continue;
      std::wstring caption = WideOf(sheet.text);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      SendMessageW(hwnd, TCM_INSERTITEMW, WPARAM(page++), reinterpret_cast<LPARAM>(&item));
    }
  }
  if ((c.kind == Kind::CheckBox || c.kind == Kind::RadioButton) && c.Has(layout::kChecked))
    SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

HFONT LayoutWindows::FontFor(const layout::Font& font, bool underline) {
  const auto key = std::make_tuple(Scale(font.height), font.bold, underline);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::wstring face = WideOf(font.face);
  // A negative height asks for the character height (the em), not the cell.
  HFONT handle = CreateFontW(-Scale(font.height), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (!handle) throw Error(u"Out of system resources");
  fonts_.emplace(key, handle);
  return handle;
}

SIZE LayoutWindows::TextSize(const Control& c) {
  HDC dc = GetDC(c.hwnd);
  HGDIOBJ old = SelectObject(dc, FontFor(c.component->font, c.underline));
  const std::wstring text = WideOf(c.component->text);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  size.cy = metrics.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(c.hwnd, dc);
  return size;
}

layout::Need LayoutWindows::NeedOf(const Control& c) {
  const Component& k = *c.component;
  if (!c.hwnd || k.text.empty()) return {};
  const SIZE text = TextSize(c);
  switch (k.kind) {
    case Kind::Label:
      return {int(text.cx), k.Has(layout::kAutoSize) ? int(text.cy) : 0};
    case Kind::GroupBox:
      return {int(text.cx) + 2 * Scale(kGroupBoxCaptionMargin), 0};
    case Kind::CheckBox:
    case Kind::RadioButton:
      return {int(text.cx) + Scale(kCheckMarkRoom), 0};
    case Kind::Button:
      return {int(text.cx) + Scale(kButtonFrameRoom), 0};
    default:
      return {};
  }
}

void LayoutWindows::Layout() {
  for (Control& c : controls_) {
    if (!c.hwnd) continue;
    if (c.component->kind != Kind::TabSheet)
      SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c.component->font, c.underline)), FALSE);
  }
  // The table at this DPI (each step of a chain scaled on its own, as a
  // control's place within its parent is), then room made for every text
  // that is wider than its box in the font the system really has (Wine's
  // Tahoma is wider than Windows').
  std::vector<Rect> scaled;
  std::vector<layout::Need> needs;
  int pageInset = 0;
  for (const Control& c : controls_) {
    const Rect& b = c.component->bounds;
    scaled.push_back({Scale(b.left), Scale(b.top), Scale(b.width), Scale(b.height)});
    needs.push_back(NeedOf(c));
    if (c.component->kind == Kind::PageControl && c.hwnd) {
      RECT probe{0, 0, 1000, 1000};
      SendMessageW(c.hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&probe));
      pageInset = 1000 - (probe.right - probe.left);
    }
  }
  const layout::Fitted fitted = layout::FitToText(form_, scaled, Scale(form_.clientWidth), Scale(form_.clientHeight),
                                                  needs, {pageInset, Scale(kRowGap)});
  clientSize_ = SIZE{fitted.clientWidth, fitted.clientHeight};
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    Control& c = controls_[i];
    if (!c.hwnd) continue;
    RECT r{};
    if (c.component->kind == Kind::TabSheet) {
      // The page area of its tab control, in the dialog's client.
      HWND tab = Handle(c.component->parent);
      GetClientRect(tab, &r);
      SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
      MapWindowPoints(tab, dialog_, reinterpret_cast<POINT*>(&r), 2);
    } else {
      // A group box's contents sit in its parent.
      const Rect& f = fitted.bounds[i];
      int left = f.left, top = f.top;
      for (const Component* p = form_.Find(c.component->parent); p && p->kind == Kind::GroupBox;
           p = form_.Find(p->parent)) {
        const Rect& box = fitted.bounds[std::size_t(p - form_.components.data())];
        left += box.left;
        top += box.top;
      }
      int height = f.height;
      // A label is never shorter than its text's line.
      if (c.component->kind == Kind::Label) height = std::max(height, int(TextSize(c).cy));
      r = RECT{left, top, left + f.width, top + height};
    }
    SetWindowPos(c.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Pictures are drawn from a premultiplied copy (GdiAlphaBlend's format).
  const Image& program = pictures::ProgramPicture();
  programPicture_ = std::make_unique<DibSection>(program.Width(), program.Height());
  const ImageView dst = programPicture_->View();
  for (int y = 0; y < program.Height(); ++y) {
    for (int x = 0; x < program.Width(); ++x) {
      const Pixel p = program.Row(y)[x];
      const unsigned a = AlphaOf(p);
      const auto pre = [a](unsigned v) { return std::uint8_t((v * a + 127) / 255); };
      dst.Row(y)[x] = (Pixel(a) << 24) | Rgb(pre(RedOf(p)), pre(GreenOf(p)), pre(BlueOf(p)));
    }
  }
  InvalidateRect(dialog_, nullptr, TRUE);
}

void LayoutWindows::Relayout(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  std::map<std::tuple<int, bool, bool>, HFONT> old;
  old.swap(fonts_);
  Layout();
  for (const auto& entry : old) DeleteObject(entry.second);
}

HWND LayoutWindows::Handle(std::string_view name) const {
  const Control* c = Find(name);
  return c ? c->hwnd : nullptr;
}

const Component* LayoutWindows::ComponentOfId(int id) const {
  const int index = id - kFirstId;
  return index >= 0 && std::size_t(index) < controls_.size() ? controls_[std::size_t(index)].component : nullptr;
}

int LayoutWindows::IdOf(std::string_view name) const {
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].component->name == name) return kFirstId + int(i);
  return 0;
}

int LayoutWindows::ActivePage() const {
  for (const Control& c : controls_)
    if (c.component->kind == Kind::PageControl) return int(SendMessageW(c.hwnd, TCM_GETCURSEL, 0, 0));
  return 0;
}

void LayoutWindows::SelectPage(int index) {
  for (const Control& c : controls_)
    if (c.component->kind == Kind::PageControl) SendMessageW(c.hwnd, TCM_SETCURSEL, WPARAM(index), 0);
  int page = 0;
  for (const Control& c : controls_) {
    if (c.component->kind != Kind::TabSheet) continue;
    ShowWindow(c.hwnd, page++ == index ? SW_SHOW : SW_HIDE);
  }
  // The tab control repaints its body over the page area: the shown page
  // paints after it.
  for (const Control& c : controls_)
    if (c.component->kind == Kind::TabSheet && IsWindowVisible(c.hwnd))
      RedrawWindow(c.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void LayoutWindows::SyncRadioTabStops() {
  for (const Control& c : controls_) {
    if (c.component->kind != Kind::RadioButton) continue;
    const LONG_PTR style = GetWindowLongPtrW(c.hwnd, GWL_STYLE);
    const bool checked = SendMessageW(c.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked != ((style & WS_TABSTOP) != 0))
      SetWindowLongPtrW(c.hwnd, GWL_STYLE, checked ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP)));
  }
}

void LayoutWindows::SetLabelLook(std::string_view name, COLORREF colour, bool underline) {
  for (Control& c : controls_) {
    if (c.component->name != name) continue;
    if (c.lookSet && c.textColour == colour && c.underline == underline) return;
    c.lookSet = true;
    c.textColour = colour;
    c.underline = underline;
    SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c.component->font, underline)), FALSE);
    InvalidateRect(c.hwnd, nullptr, TRUE);
  }
}

COLORREF LayoutWindows::TextColour(const Control& c) {
  return c.lookSet ? c.textColour : ColourRef(c.component->font.colour);
}

LayoutWindows::Control* LayoutWindows::Find(HWND hwnd) {
  for (Control& c : controls_)
    if (c.hwnd == hwnd && hwnd) return &c;
  return nullptr;
}

const LayoutWindows::Control* LayoutWindows::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const Control& c : controls_)
    if (c.component->name == name) return &c;
  return nullptr;
}

void LayoutWindows::DrawPicture(HDC dc, layout::Picture picture, const RECT& box) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (picture == layout::Picture::Banner) {
    const Image& banner = pictures::Banner();
    const BITMAPINFO info = TopDownInfo32(banner.Width(), banner.Height());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, box.left, box.top, w, h, 0, 0, banner.Width(), banner.Height(), banner.Row(0), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  } else if (picture == layout::Picture::Program && programPicture_) {
    // Straight alpha in the picture; blended over what lies beneath.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // GdiAlphaBlend is gdi32's own: msimg32, which forwards AlphaBlend to
    // it, is not a DLL the system protects from a planted copy.
    GdiAlphaBlend(dc, box.left, box.top, w, h, programPicture_->Dc(), 0, 0, programPicture_->Width(),
               programPicture_->Height(), blend);
  }
}

// What an owner-drawn control covers: the face colour, then every picture
// declared before it that lies under it, so it shows through.
void LayoutWindows::DrawBeneath(HDC dc, const Control& c) {
  RECT self{};
  GetWindowRect(c.hwnd, &self);
  MapWindowPoints(nullptr, c.parent, reinterpret_cast<POINT*>(&self), 2);
  RECT client{0, 0, self.right - self.left, self.bottom - self.top};
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (const Control& under : controls_) {
    if (&under == &c) break;
    if (under.component->kind != Kind::Image || under.parent != c.parent || !under.hwnd) continue;
    RECT r{}, overlap{};
    GetWindowRect(under.hwnd, &r);
    MapWindowPoints(nullptr, c.parent, reinterpret_cast<POINT*>(&r), 2);
    if (!IntersectRect(&overlap, &r, &self)) continue;
    OffsetRect(&r, -self.left, -self.top);
    DrawPicture(dc, under.component->picture, r);
  }
}

bool LayoutWindows::DrawItem(const DRAWITEMSTRUCT& item) {
  Control* c = Find(item.hwndItem);
  if (!c || item.CtlType != ODT_STATIC) return false;
  HDC dc = item.hDC;
  const RECT& box = item.rcItem;
  switch (c->component->kind) {
    case Kind::Image:
      DrawBeneath(dc, *c);
      DrawPicture(dc, c->component->picture, box);
      return true;
    case Kind::Label: {
      DrawBeneath(dc, *c);
      HGDIOBJ old = SelectObject(dc, FontFor(c->component->font, c->underline));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, TextColour(*c));
      const std::wstring text = WideOf(c->component->text);
      RECT r = box;
      DrawTextW(dc, text.c_str(), int(text.size()), &r,
                DT_SINGLELINE | DT_NOPREFIX | (c->component->Has(layout::kCentreText) ? DT_CENTER : DT_LEFT));
      SelectObject(dc, old);
      return true;
    }
    case Kind::Bevel: {
      // A raised box: light on its top and left, shadow on its bottom and
      // right; a one-pixel line is left in the shadow's colour.
      RECT top = box, bottom = box;
      top.bottom = top.top + 1;
      bottom.top = bottom.bottom - 1;
      FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
      FillRect(dc, &top, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNSHADOW));
      return true;
    }
    default:
      return false;
  }
}

HBRUSH LayoutWindows::ControlColour(HDC dc, HWND control) {
  const Control* c = Find(control);
  if (!c) return nullptr;
  const int own = SystemColourIndex(c->component->colour);
  if (own >= 0) {
    SetBkColor(dc, GetSysColor(own));
    SetTextColor(dc, TextColour(*c));
    return GetSysColorBrush(own);
  }
  if (c->component->kind == Kind::Label && c->parent == dialog_) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, TextColour(*c));
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  return nullptr;
}

}  // namespace vorneka::win32
