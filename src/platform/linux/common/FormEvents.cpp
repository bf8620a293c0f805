// See FormEvents.h.
#include "platform/linux/common/FormEvents.h"

#include "core/HotKey.h"
#include "forms/Background/TForm_Background.h"
#include "platform/linux/common/ErrorBox.h"
#include "ports/IApplication.h"

namespace vorneka::linuxshell {

void FormEvents::MouseDown(Point at, TMouseButton button, TShiftState shift) {
  // The lambda captures by reference, which holds because Run calls it before returning.
  errors_.Run([&] { form_.MouseDown(at, button, shift); });
}

void FormEvents::MouseMove(Point at, TShiftState shift) {
  errors_.Run([&] { form_.MouseMove(at, shift); });
}

void FormEvents::MouseUp(Point at, TMouseButton button, TShiftState shift) {
  errors_.Run([&] { form_.MouseUp(at, button, shift); });
}

void FormEvents::KeyDown(int virtualKey) {
  errors_.Run([&] { form_.KeyDown(virtualKey); });
}

void FormEvents::HotKey(int id) {
  errors_.Run([&] { form_.WMHotKey(id); });
}

void FormEvents::Arm() {
  errors_.Run([&] { form_.Arm(); });
}

void FormEvents::ScreenChanged() {
  errors_.Run([&] { form_.ScreenChanged(); });
}

void FormEvents::ArmingRefused(ArmingRefusal why) {
  // The refused arming is ended through the cancel hot key's handler, the path Esc takes.
  errors_.Run([&] { form_.WMHotKey(kCancelHotKeyId); });
  // The notification runs outside the guard, so the user is told even when the cancel handler
  // threw.
  application_.ShowNotification(std::u16string(ArmingRefusalText(why)));
}

// The frame is read without the guard and returned as a reference into the form.
const Image& FormEvents::Frame() const { return form_.Frame(); }

void FormEvents::TrayClick() {
  errors_.Run([&] { form_.TrayIconClick(); });
}

void FormEvents::TrayMenu(TrayCommand command) {
  errors_.Run([&] { RunTrayCommand(form_, command); });
}

// Timers and dialog widgets get the same error box as the overlay's events.
void FormEvents::Handle(const std::function<void()>& handler) { errors_.Run(handler); }

}  // namespace vorneka::linuxshell
