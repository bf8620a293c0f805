// A dialog's window built from its layout table with Qt widgets when it is
// first shown, then kept until exit and only shown and hidden. (Built at
// start, the widgets, their style and fonts would stay resident in a
// program that mostly sits in the tray.) Showing a hidden dialog centres it
// on the primary screen's work area; showing an open one only brings it to
// the front. It is a plain window, not a
// QDialog: Esc does nothing, and Enter presses the default button unless a
// button has the focus (which then presses itself).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "forms/Layout/DialogLayout.h"

class QLineEdit;
class QWidget;

namespace vorneka::linuxshell {

class DialogShell {
 public:
  // At the first showing every component of form is built: positions and
  // sizes at 96 dpi as Qt's logical pixels (Qt scales them with the
  // screen), texts, fonts, colours, pictures, check states, radio groups
  // (one per parent) and tab order. makeEdit, when given, makes the edit of
  // a component (nullptr: a plain one), so a dialog can put its own kind of
  // field in; built then runs once, before the window is shown, for the
  // dialog to wire its widgets.
  using EditFactory = std::function<QLineEdit*(const layout::Component& component, QWidget* parent)>;
  explicit DialogShell(const layout::Form& form, EditFactory makeEdit = {}, std::function<void()> built = {});
  ~DialogShell();
  DialogShell(const DialogShell&) = delete;
  DialogShell& operator=(const DialogShell&) = delete;

  // Shows the window. When it was hidden, beforeShowing runs first (the
  // form's show event) and the window is centred; when it was open it is
  // only raised.
  void Show(const std::function<void()>& beforeShowing = {});
  // Hiding a dialog never shown does nothing.
  void Hide();
  bool Visible() const;
  bool Built() const { return window_ != nullptr; }

  // The widget built for the component called name; nullptr for none or
  // before the first showing.
  QWidget* Widget(std::string_view name) const;
  template <class T>
  T* Get(std::string_view name) const {
    return dynamic_cast<T*>(Widget(name));
  }

 private:
  void Build();
  void PlacePages();

  const layout::Form& form_;
  EditFactory makeEdit_;
  std::function<void()> built_;
  std::unique_ptr<QWidget> window_;
  std::map<std::string, QWidget*, std::less<>> widgets_;
  bool pagesPlaced_ = false;
};

}  // namespace vorneka::linuxshell
