// See ErrorBox.h.
#include "platform/linux/common/ErrorBox.h"

#include <QMessageBox>

#include <exception>

#include "core/Error.h"
#include "core/TextCodec.h"
#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {

void ErrorBox::Show(const std::u16string& text) const {
  // exec blocks until the user presses OK.
  QMessageBox box(QMessageBox::Critical, ToQString(title_), ToQString(text), QMessageBox::Ok);
  box.exec();
}

void ErrorBox::Run(const std::function<void()>& handler) const {
  // Error is caught before std::exception, so its own text wins; exceptions of any other type are
  // not caught here.
  try {
    handler();
  } catch (const Error& error) {
    Show(error.Text());
  } catch (const std::exception& error) {
    Show(FromUtf8(error.what()));
  }
}

}  // namespace vorneka::linuxshell
