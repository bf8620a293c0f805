// See SettingsDialog.h.
#include "platform/win32/SettingsDialog.h"

#include <commctrl.h>

#include <string>

#include "forms/SettingsProgram/SettingsBinding.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"
#include "forms/SettingsProgram/TForm_SettingsProgram.h"
#include "platform/win32/WideText.h"

namespace vorneka::win32 {

namespace {

// Id under which the hot-key edit's subclass procedure is installed and removed.
// RemoveWindowSubclass finds it only by this id together with the same procedure.
constexpr UINT_PTR kHotKeySubclass = 1;

// Shift, Ctrl and Alt as the thread's key state has them, where a negative value means down. These
// are read at the call, not taken from a message's wParam.
TShiftState ShiftNow() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// The buffer holds the reported length plus the terminator. It is then cut to the count
// GetWindowTextW says it copied, so no trailing zeros remain if the text came back shorter.
std::u16string TextOf(HWND hwnd) {
  std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
  return FromWide(text);
}

}  // namespace

// The subclass gets this object as its reference data. That is why the destructor must remove it
// before the object goes away.
SettingsDialog::SettingsDialog(const ErrorBox& errors, HWND owner)
    : DialogShell(errors, SettingsProgramLayout(), owner) {
  SetWindowSubclass(Controls()->Handle("Edit_HotKey"), &SettingsDialog::HotKeyEditProc, kHotKeySubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  // OK is the default button: Enter presses it unless another button has
  // the focus.
  SendMessageW(Handle(), DM_SETDEFID, WPARAM(Controls()->IdOf("Button_Save")), 0);
}

// The subclass is removed before the controls are destroyed, so no later key message is routed to
// this object.
SettingsDialog::~SettingsDialog() {
  RemoveWindowSubclass(Controls()->Handle("Edit_HotKey"), &SettingsDialog::HotKeyEditProc, kHotKeySubclass);
  DestroyControls();
}

// Every control exists from the dialog's start.
class SettingsDialog::Widgets final : public IDialogWidgets {
 public:
  // Holds references only. It is built on the stack for each binding pass and lives no longer than
  // that pass.
  explicit Widgets(SettingsDialog& dialog) : dialog_(dialog), controls_(*dialog.Controls()) {}

  bool Has(std::string_view) const override { return true; }

  bool Checked(std::string_view name) const override {
    return SendMessageW(controls_.Handle(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  void SetChecked(std::string_view name, bool checked) override {
    SendMessageW(controls_.Handle(name), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  std::u16string Text(std::string_view name) const override { return TextOf(controls_.Handle(name)); }
  void SetText(std::string_view name, const std::u16string& text) override {
    SetWindowTextW(controls_.Handle(name), Wide(text));
  }

  // Only the start pointer is passed, so the caret is read as the selection's start.
  int Caret(std::string_view name) const override {
    DWORD start = 0;
    SendMessageW(controls_.Handle(name), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return int(start);
  }
  // EM_SETSEL is sent only when the selection is not already empty at position. Example: selection
  // 3..5 with position 3 becomes 3..3, while 3..3 with position 3 sends nothing.
  void SetCaret(std::string_view name, int position) override {
    HWND hwnd = controls_.Handle(name);
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (int(start) != position || int(end) != position)
      SendMessageW(hwnd, EM_SETSEL, WPARAM(position), LPARAM(position));
  }

  int Page() const override { return controls_.ActivePage(); }
  // KeepFocusVisible follows every page change, here and on TCN_SELCHANGE below.
  void SetPage(int index) override {
    controls_.SelectPage(index);
    dialog_.KeepFocusVisible();
  }

  void Settled() override { controls_.SyncRadioTabStops(); }

 private:
  SettingsDialog& dialog_;
  LayoutWindows& controls_;
};

// Copies the form's state into the controls once. Until this call, Run returns without running any
// handler.
void SettingsDialog::Attach(TForm_SettingsProgram& form) {
  form_ = &form;
  Widgets widgets(*this);
  FormToWidgets(form, widgets);
}

// The window is hidden, not destroyed, so the next showing from hidden runs FormShow again through
// OnShowFromHidden.
void SettingsDialog::Close() { Hide(); }

// Each call builds fresh Widgets over the current controls and lets RunBound run the handler
// against the form.
template <class Handler>
void SettingsDialog::Run(Handler handler) {
  if (!form_) return;
  Widgets widgets(*this);
  RunBound(widgets, *form_, handler);
}

void SettingsDialog::OnShowFromHidden() {
  Run([](TForm_SettingsProgram& f) { f.FormShow(); });
}

LRESULT SettingsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // Controls() is checked for null before the lookup. An id with no component gives nullptr,
      // and the message goes on to DialogShell.
      const layout::Component* c = Controls() ? Controls()->ComponentOfId(LOWORD(wParam)) : nullptr;
      if (c && HIWORD(wParam) == BN_CLICKED) {
        // A clicked radio button has its group's tab stops synced first, also when the click then
        // falls through to the base.
        if (c->kind == layout::Kind::RadioButton) Controls()->SyncRadioTabStops();
        if (c->name == "Button_Save") {
          Run([](TForm_SettingsProgram& f) { f.Button_SaveClick(); });
          return 0;
        }
        if (c->name == "Button_Cancel") {
          Run([](TForm_SettingsProgram& f) { f.Button_CancelClick(); });
          return 0;
        }
        if (c->name == "Button_SelectSavePath") {
          Run([](TForm_SettingsProgram& f) { f.Button_SelectSavePathClick(); });
          // The dialog takes the foreground back from the closed browser.
          if (IsWindowVisible(Handle())) SetForegroundWindow(Handle());
          return 0;
        }
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The tab control has already changed its selection. SelectPage with that page brings the
      // shown controls in line with it.
      if (Controls() && header->code == TCN_SELCHANGE) {
        Controls()->SelectPage(Controls()->ActivePage());
        KeepFocusVisible();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DialogShell::OnMessage(message, wParam, lParam);
}

// self is the pointer given to SetWindowSubclass. An exception is shown through the error box, and
// the message counts as handled (0), so no exception leaves the window procedure.
LRESULT CALLBACK SettingsDialog::HotKeyEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR self) {
  auto* dialog = reinterpret_cast<SettingsDialog*>(self);
  try {
    return dialog->OnHotKeyEdit(hwnd, message, wParam, lParam);
  } catch (...) {
    dialog->Errors().ShowCurrentException();
    return 0;
  }
}

// The form's handlers may change or zero the key. Zero swallows the message; otherwise the edit's
// default handling gets the changed key.
LRESULT SettingsDialog::OnHotKeyEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSKEYDOWN:
      // Alt+letter chooses the letter as a plain key does; other Alt keys
      // (Alt+F4, Alt+Space) keep their system meaning.
      if (wParam < 'A' || wParam > 'Z') break;
      // Example: Alt+K arrives as WM_SYSKEYDOWN with 'K', and the form sees 'K' with ssAlt from
      // ShiftNow().
      [[fallthrough]];
    case WM_KEYDOWN: {
      std::uint16_t key = std::uint16_t(wParam);
      // The key is captured by reference so the handler can replace or clear it.
      Run([&](TForm_SettingsProgram& f) { f.Edit_HotKeyKeyDown(key, ShiftNow()); });
      if (key == 0) return 0;
      // A plain key-down clears the flag, so only the WM_SYSCHAR that follows an accepted
      // Alt+letter is dropped.
      sysLetter_ = message == WM_SYSKEYDOWN;
      if (sysLetter_) return 0;  // no menu beep
      return DefSubclassProc(hwnd, message, key, lParam);
    }
    case WM_SYSCHAR:
      // Any other WM_SYSCHAR goes to the default procedure. The flag resets after the one it
      // swallows.
      if (!sysLetter_) break;
      sysLetter_ = false;
      return 0;
    case WM_CHAR: {
      char16_t key = char16_t(wParam);
      // As with key-down, the key-press handler may replace or zero the character before the edit
      // inserts it.
      Run([&](TForm_SettingsProgram& f) { f.Edit_HotKeyKeyPress(key); });
      if (key == 0) return 0;
      return DefSubclassProc(hwnd, message, key, lParam);
    }
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace vorneka::win32
