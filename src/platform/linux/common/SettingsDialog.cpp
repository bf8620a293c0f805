// See SettingsDialog.h.
#include "platform/linux/common/SettingsDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

#include "forms/SettingsProgram/SettingsBinding.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"
#include "platform/linux/common/HotKeyEdit.h"
#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

namespace {

// The built widgets, for the binding; a widget not built yet is not there.
class QtDialogWidgets final : public IDialogWidgets {
 public:
  explicit QtDialogWidgets(DialogShell& shell) : shell_(shell) {}

  bool Has(std::string_view name) const override { return shell_.Widget(name) != nullptr; }

  // A name with no such button reads as unchecked, and setting it does nothing.
  bool Checked(std::string_view name) const override {
    auto* button = shell_.Get<QAbstractButton>(name);
    return button != nullptr && button->isChecked();
  }
  void SetChecked(std::string_view name, bool checked) override {
    auto* button = shell_.Get<QAbstractButton>(name);
    if (button == nullptr) return;
    // An exclusive group would refuse to uncheck its checked button and would uncheck the others
    // when one is set. It is loosened until Settled, and recorded only while still exclusive, so
    // each group appears once.
    if (QButtonGroup* group = button->group(); group != nullptr && group->exclusive()) {
      group->setExclusive(false);
      loosened_.push_back(group);
    }
    button->setChecked(checked);
  }

  // Missing edits read as empty text, with the caret at 0.
  std::u16string Text(std::string_view name) const override {
    auto* line = shell_.Get<QLineEdit>(name);
    return line != nullptr ? FromQString(line->text()) : std::u16string();
  }
  void SetText(std::string_view name, const std::u16string& text) override {
    if (auto* line = shell_.Get<QLineEdit>(name)) line->setText(ToQString(text));
  }

  int Caret(std::string_view name) const override {
    auto* line = shell_.Get<QLineEdit>(name);
    return line != nullptr ? line->cursorPosition() : 0;
  }
  void SetCaret(std::string_view name, int position) override {
    if (auto* line = shell_.Get<QLineEdit>(name)) line->setCursorPosition(position);
  }

  // The tab widget is looked up under the fixed name PageControl1. Without it the page reads as 0
  // and setting a page is ignored.
  int Page() const override {
    auto* tabs = shell_.Get<QTabWidget>("PageControl1");
    return tabs != nullptr ? tabs->currentIndex() : 0;
  }
  void SetPage(int index) override {
    if (auto* tabs = shell_.Get<QTabWidget>("PageControl1")) tabs->setCurrentIndex(index);
  }

  void Settled() override {
    for (QButtonGroup* group : loosened_) group->setExclusive(true);
    loosened_.clear();
  }

 private:
  DialogShell& shell_;
  // Radio groups let go of exclusivity while their buttons are set one by
  // one, so the form's values arrive as they are; restored once settled.
  std::vector<QButtonGroup*> loosened_;
};

}  // namespace

// The factory returns a HotKeyEdit only for Edit_HotKey, passing letterForKey on; nullptr leaves
// every other component to the shell. Wire is handed to the shell as its callback.
SettingsDialog::SettingsDialog(IFormEvents& events, std::function<int(unsigned keycode)> letterForKey)
    : events_(events),
      shell_(
          SettingsProgramLayout(),
          [letterForKey](const layout::Component& c, QWidget* parent) -> QLineEdit* {
            if (c.name != "Edit_HotKey") return nullptr;
            return new HotKeyEdit(parent, letterForKey);
          },
          [this] { Wire(); }) {}

// Until a form is attached, Run drops every event, FormShow and clicks included.
void SettingsDialog::Attach(TForm_SettingsProgram& form) { form_ = &form; }

void SettingsDialog::Wire() {
  // Connects a named button's click to a form member run through Run; a button absent from the
  // layout gets no connection.
  auto click = [this](const char* name, void (TForm_SettingsProgram::*handler)()) {
    if (auto* button = shell_.Get<QPushButton>(name))
      QObject::connect(button, &QPushButton::clicked, [this, handler] { Run([handler](auto& f) { (f.*handler)(); }); });
  };
  click("Button_Save", &TForm_SettingsProgram::Button_SaveClick);
  click("Button_Cancel", &TForm_SettingsProgram::Button_CancelClick);
  click("Button_SelectSavePath", &TForm_SettingsProgram::Button_SelectSavePathClick);
  if (auto* edit = shell_.Get<HotKeyEdit>("Edit_HotKey")) {
    // Both handlers run in one Run, KeyDown first, then KeyPress with the key as its character.
    edit->OnKeyDown([this](std::uint16_t virtualKey, TShiftState shift) {
      Run([&](TForm_SettingsProgram& f) {
        std::uint16_t key = virtualKey;
        f.Edit_HotKeyKeyDown(key, shift);
        // The character the key would type, which the form always swallows.
        char16_t character = key;
        f.Edit_HotKeyKeyPress(character);
      });
    });
  }
}

void SettingsDialog::Show() {
  // FormShow also goes through Run, so it too needs an attached form.
  shell_.Show([this] { Run([](TForm_SettingsProgram& f) { f.FormShow(); }); });
}

void SettingsDialog::Close() { shell_.Hide(); }

// Each event gets a fresh widget adapter inside events_.Handle, so its list of loosened groups
// starts empty for every handler.
void SettingsDialog::Run(const std::function<void(TForm_SettingsProgram&)>& handler) {
  if (form_ == nullptr) return;
  events_.Handle([&] {
    QtDialogWidgets widgets(shell_);
    RunBound(widgets, *form_, handler);
  });
}

}  // namespace vorneka::linuxshell
