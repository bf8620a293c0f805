// See DialogShell.h.
#include "platform/x11/DialogShell.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/x11/QtText.h"

namespace vorneka::x11 {

// The flags give a titled window with a close button; setFixedSize fixes its size besides setting
// it.
DialogShell::DialogShell(const std::u16string& caption, int width, int height)
    : widget_(std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                     Qt::WindowCloseButtonHint | Qt::WindowTitleHint)) {
  widget_->setWindowTitle(ToQString(caption));
  widget_->setFixedSize(width, height);
}

DialogShell::~DialogShell() = default;

void DialogShell::Show() {
  // Centring is done only while hidden, so showing an open dialog again leaves it where the user
  // moved it; for a 1920-wide work area at 0 and a 600-wide frame the left edge is 660, and
  // std::max keeps it at 0 when the frame is wider.
  if (!widget_->isVisible()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      const QRect frame = widget_->frameGeometry();
      widget_->move(std::max(area.left() + (area.width() - frame.width()) / 2, 0),
                    std::max(area.top() + (area.height() - frame.height()) / 2, 0));
    }
  }
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

}  // namespace vorneka::x11
