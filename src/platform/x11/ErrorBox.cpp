// See ErrorBox.h.
#include "platform/x11/ErrorBox.h"

#include <QMessageBox>

#include <exception>

#include "core/Error.h"
#include "core/TextCodec.h"

namespace vorneka::x11 {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace

// exec waits until the user closes the box.
void ErrorBox::Show(const std::u16string& text) const {
  QMessageBox box(QMessageBox::Critical, ToQString(title_), ToQString(text), QMessageBox::Ok);
  box.exec();
}

// Only vorneka::Error and std::exception are caught: an Error shows its own text, any other
// standard exception its what() read as UTF-8.
void ErrorBox::Run(const std::function<void()>& handler) const {
  try {
    handler();
  } catch (const Error& error) {
    Show(error.Text());
  } catch (const std::exception& error) {
    Show(FromUtf8(error.what()));
  }
}

}  // namespace vorneka::x11
