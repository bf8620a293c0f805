// The one way from the Linux shell's events to the forms: the overlay's
// mouse and keys, the hot keys, a changed screen, an arming the back end
// refused and the frame to paint (from the display back ends); the tray
// icon's click and menu; and any other handler of a form that Qt's loop
// runs (the forms' timers, the dialogs' widgets). Each part is handed an
// IFormEvents when it is made and knows nothing else of the overlay's form.
#pragma once

#include <functional>

#include "core/Geometry.h"
#include "core/Image.h"
#include "forms/App/ArmingRefusal.h"
#include "forms/App/TrayMenu.h"
#include "forms/Background/Mouse.h"

namespace vorneka {
class IApplication;
class TForm_Background;
}  // namespace vorneka

namespace vorneka::linuxshell {

class ErrorBox;

class IFormEvents {
 public:
  virtual ~IFormEvents() = default;

  // Mouse and keys on the overlay, in the form's pixels.
  virtual void MouseDown(Point at, TMouseButton button, TShiftState shift) = 0;
  virtual void MouseMove(Point at, TShiftState shift) = 0;
  virtual void MouseUp(Point at, TMouseButton button, TShiftState shift) = 0;
  virtual void KeyDown(int virtualKey) = 0;
  // A registered hot key was pressed (or posted).
  virtual void HotKey(int id) = 0;
  // A capture asked for from outside the overlay (the desktop portal's
  // shortcut): the overlay arms as the capture hot key arms it.
  virtual void Arm() = 0;
  // The primary monitor moved or changed size while the overlay was shown.
  virtual void ScreenChanged() = 0;
  // The overlay could not come up: the capture ends as Esc ends it, and
  // the user is told why.
  virtual void ArmingRefused(ArmingRefusal why) = 0;
  // What the overlay shows: the form's frame as its last handler left it.
  virtual const Image& Frame() const = 0;

  // The tray icon clicked; an item of its menu chosen.
  virtual void TrayClick() = 0;
  virtual void TrayMenu(TrayCommand command) = 0;
  // Any other handler of a form, for an event of Qt's loop (a timer the
  // form started fell due, a dialog's widget was used), run as the calls
  // above are.
  virtual void Handle(const std::function<void()>& handler) = 0;
};

// The forms' side: each call runs a form's handler inside the one error
// guard of the Linux shell (an error is shown in a box, and the program
// runs on), as the Windows window procedures run every message.
class FormEvents final : public IFormEvents {
 public:
  // form may be made after this object; it is used only once events come.
  FormEvents(TForm_Background& form, const ErrorBox& errors, IApplication& application)
      : form_(form), errors_(errors), application_(application) {}

  void MouseDown(Point at, TMouseButton button, TShiftState shift) override;
  void MouseMove(Point at, TShiftState shift) override;
  void MouseUp(Point at, TMouseButton button, TShiftState shift) override;
  void KeyDown(int virtualKey) override;
  void HotKey(int id) override;
  void Arm() override;
  void ScreenChanged() override;
  void ArmingRefused(ArmingRefusal why) override;
  const Image& Frame() const override;
  void TrayClick() override;
  void TrayMenu(TrayCommand command) override;
  void Handle(const std::function<void()>& handler) override;

 private:
  TForm_Background& form_;
  const ErrorBox& errors_;
  IApplication& application_;
};

}  // namespace vorneka::linuxshell
