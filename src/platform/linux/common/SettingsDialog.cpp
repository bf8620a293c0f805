// See SettingsDialog.h.
#include "platform/linux/common/SettingsDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

#include "forms/SettingsProgram/SettingsProgramLayout.h"
#include "platform/linux/common/HotKeyEdit.h"
#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

SettingsDialog::SettingsDialog(IFormEvents& events, std::function<int(unsigned keycode)> letterForKey)
    : events_(events),
      shell_(
          SettingsProgramLayout(),
          [letterForKey](const layout::Component& c, QWidget* parent) -> QLineEdit* {
            if (c.name != "Edit_HotKey") return nullptr;
            return new HotKeyEdit(parent, letterForKey);
          },
          [this] { Wire(); }) {}

void SettingsDialog::Attach(TForm_SettingsProgram& form) { form_ = &form; }

void SettingsDialog::Wire() {
  auto click = [this](const char* name, void (TForm_SettingsProgram::*handler)()) {
    if (auto* button = shell_.Get<QPushButton>(name))
      QObject::connect(button, &QPushButton::clicked, [this, handler] { Run([handler](auto& f) { (f.*handler)(); }); });
  };
  click("Button_Save", &TForm_SettingsProgram::Button_SaveClick);
  click("Button_Cancel", &TForm_SettingsProgram::Button_CancelClick);
  click("Button_SelectSavePath", &TForm_SettingsProgram::Button_SelectSavePathClick);
  if (auto* edit = shell_.Get<HotKeyEdit>("Edit_HotKey")) {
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
  shell_.Show([this] { Run([](TForm_SettingsProgram& f) { f.FormShow(); }); });
}

void SettingsDialog::Close() { shell_.Hide(); }

void SettingsDialog::Run(const std::function<void(TForm_SettingsProgram&)>& handler) {
  if (form_ == nullptr) return;
  events_.Handle([&] {
    ToForm();
    // The widgets show what the handler left, also when it failed (OK
    // stopping at the start-with-system entry keeps its changes).
    struct Back {
      SettingsDialog& dialog;
      ~Back() { dialog.FromForm(); }
    } back{*this};
    handler(*form_);
  });
}

void SettingsDialog::ToForm() {
  for (const layout::Component& c : SettingsProgramLayout().components) {
    if (bool* checked = form_->CheckedNamed(c.name)) {
      if (auto* button = shell_.Get<QAbstractButton>(c.name)) *checked = button->isChecked();
    } else if (TEdit* edit = form_->EditNamed(c.name)) {
      if (auto* line = shell_.Get<QLineEdit>(c.name)) {
        edit->Text = FromQString(line->text());
        edit->SelStart = line->cursorPosition();
      }
    }
  }
  if (auto* tabs = shell_.Get<QTabWidget>("PageControl1")) form_->PageControl1.ActivePageIndex = tabs->currentIndex();
}

void SettingsDialog::FromForm() {
  // Radio groups let go of exclusivity while their buttons are set one by
  // one, so the form's values arrive as they are.
  std::vector<QButtonGroup*> groups;
  for (const layout::Component& c : SettingsProgramLayout().components) {
    if (bool* checked = form_->CheckedNamed(c.name)) {
      auto* button = shell_.Get<QAbstractButton>(c.name);
      if (button == nullptr) continue;
      if (QButtonGroup* group = button->group(); group != nullptr && group->exclusive()) {
        group->setExclusive(false);
        groups.push_back(group);
      }
      button->setChecked(*checked);
    } else if (TEdit* edit = form_->EditNamed(c.name)) {
      if (auto* line = shell_.Get<QLineEdit>(c.name)) {
        const QString text = ToQString(edit->Text);
        if (line->text() != text) line->setText(text);
        line->setCursorPosition(edit->SelStart);
      }
    }
  }
  for (QButtonGroup* group : groups) group->setExclusive(true);
  if (auto* tabs = shell_.Get<QTabWidget>("PageControl1")) tabs->setCurrentIndex(form_->PageControl1.ActivePageIndex);
}

}  // namespace vorneka::linuxshell
