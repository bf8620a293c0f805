// See AboutDialog.h.
#include "platform/win32/AboutDialog.h"

#include <commctrl.h>

#include "forms/About/AboutLayout.h"
#include "forms/About/TForm_About.h"

namespace vorneka::win32 {

namespace {
constexpr UINT_PTR kLinkSubclass = 1;
constexpr std::string_view kLink = "Label_HomePage";
// The link's colour: the form's two looks (blue, maroon when hovered),
// except under high contrast, where fixed colours may be unreadable on the
// scheme's background: the system's hot-light colour then, which the
// scheme chooses for links.
COLORREF LinkColour(Pixel formColour) {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
      (contrast.dwFlags & HCF_HIGHCONTRASTON))
    return GetSysColor(COLOR_HOTLIGHT);
  return RGB(RedOf(formColour), GreenOf(formColour), BlueOf(formColour));
}

}  // namespace

AboutDialog::AboutDialog(const ErrorBox& errors, HWND owner)
    : DialogShell(errors, AboutLayout(), owner) {
  HWND link = Controls()->Handle(kLink);
  // SS_NOTIFY: the label takes the mouse instead of passing it through.
  SetWindowLongPtrW(link, GWL_STYLE, GetWindowLongPtrW(link, GWL_STYLE) | SS_NOTIFY);
  SetWindowSubclass(link, &AboutDialog::LinkProc, kLinkSubclass, reinterpret_cast<DWORD_PTR>(this));
}

AboutDialog::~AboutDialog() {
  RemoveWindowSubclass(Controls()->Handle(kLink), &AboutDialog::LinkProc, kLinkSubclass);
  DestroyControls();
}

void AboutDialog::Attach(TForm_About& form) {
  form_ = &form;
  Run([](TForm_About&) {});  // the link's look as the form has it
}

template <class Handler>
void AboutDialog::Run(Handler handler) {
  if (!form_) return;
  struct Look {
    AboutDialog& self;
    ~Look() {
      const LinkLook& look = self.form_->Label_HomePage();
      self.Controls()->SetLabelLook(kLink, LinkColour(look.colour), look.underline);
    }
  } look{*this};
  handler(*form_);
}

void AboutDialog::OnSystemColoursChanged() {
  Run([](TForm_About&) {});  // the link's colour for the new scheme
}

LRESULT AboutDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Enter with no default button comes as IDOK: nothing to press.
      if (LOWORD(wParam) == IDOK) return 0;
      break;
    default:
      break;
  }
  return DialogShell::OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK AboutDialog::LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
  auto* dialog = reinterpret_cast<AboutDialog*>(self);
  try {
    return dialog->OnLink(hwnd, message, wParam, lParam);
  } catch (...) {
    dialog->Errors().ShowCurrentException();
    return 0;
  }
}

LRESULT AboutDialog::OnLink(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      Run([](TForm_About& f) { f.Label_HomePageMouseMove(); });
      break;
    case WM_MOUSELEAVE:
      tracking_ = false;
      Run([](TForm_About& f) { f.Label_HomePageMouseLeave(); });
      return 0;
    case WM_LBUTTONDOWN:
      // A click is a press and a release over the link.
      pressed_ = true;
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      const bool wasPressed = pressed_;
      pressed_ = false;
      ReleaseCapture();
      RECT client{};
      GetClientRect(hwnd, &client);
      const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
      if (wasPressed && PtInRect(&client, at)) Run([](TForm_About& f) { f.Label_HomePageClick(); });
      return 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = false;
      break;
    case WM_SETCURSOR:
      if (form_ && form_->Label_HomePage().cursor == TCursor::crHandPoint) {
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace vorneka::win32
