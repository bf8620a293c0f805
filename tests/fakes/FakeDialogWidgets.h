// A dialog's widgets in memory, by layout name: their states, and a record
// of every change made to them, so a test sees what the binding set.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextCodec.h"
#include "forms/SettingsProgram/SettingsBinding.h"

namespace vorneka {

class FakeDialogWidgets final : public IDialogWidgets {
 public:
  std::map<std::string, bool, std::less<>> checked;
  std::map<std::string, std::u16string, std::less<>> text;
  std::map<std::string, int, std::less<>> caret;
  int page = 0;
  bool built = true;  // false: no widget is there yet
  std::vector<std::string> changes;

  bool Has(std::string_view) const override { return built; }
  bool Checked(std::string_view name) const override {
    const auto it = checked.find(name);
    return it != checked.end() && it->second;
  }
  void SetChecked(std::string_view name, bool value) override {
    changes.push_back(std::string(name) + (value ? " checked" : " unchecked"));
    checked[std::string(name)] = value;
  }
  std::u16string Text(std::string_view name) const override {
    const auto it = text.find(name);
    return it != text.end() ? it->second : std::u16string();
  }
  void SetText(std::string_view name, const std::u16string& value) override {
    changes.push_back(std::string(name) + " text " + ToUtf8(value));
    text[std::string(name)] = value;
  }
  int Caret(std::string_view name) const override {
    const auto it = caret.find(name);
    return it != caret.end() ? it->second : 0;
  }
  void SetCaret(std::string_view name, int position) override { caret[std::string(name)] = position; }
  int Page() const override { return page; }
  void SetPage(int index) override {
    changes.push_back("page " + std::to_string(index));
    page = index;
  }
  void Settled() override { changes.push_back("settled"); }
};

}  // namespace vorneka
