// See TrayIcon.h.
#include "platform/linux/common/TrayIcon.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

#include "platform/linux/common/QtText.h"

namespace vorneka::linuxshell {
namespace {

QIcon IconFrom(const Image& picture) {
  // Image pixels are 0xAARRGGBB with straight alpha, Qt's ARGB32 exactly.
  const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                     picture.Width() * 4, QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(image.copy()));
}

}  // namespace

TrayIcon::TrayIcon(const Image& picture, const std::u16string& tooltip, Handlers handlers)
    : menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()),
      handlers_(std::move(handlers)), retry_(std::make_unique<QTimer>()) {
  retry_->setSingleShot(true);
  QObject::connect(retry_.get(), &QTimer::timeout, [this] { ShowMessage(pendingMessage_); });
  for (const TrayMenuItem& item : kTrayMenu) {
    QAction* action = menu_->addAction(ToQString(TrayMenuCaption(item.command, u"")));
    const TrayCommand command = item.command;
    QObject::connect(action, &QAction::triggered, [this, command] { handlers_.command(command); });
    if (command == TrayCommand::kMakeScreenshot) makeScreenshot_ = action;
  }

  icon_->setIcon(IconFrom(picture));
  icon_->setToolTip(ToQString(tooltip));
  icon_->setContextMenu(menu_.get());
  // A left press arrives as Trigger; the second press of a double click
  // arrives as DoubleClick instead, which does nothing.
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) handlers_.click();
  });
  icon_->show();
}

TrayIcon::~TrayIcon() {
  icon_->hide();
}

void TrayIcon::SetShortcutText(const std::u16string& text) {
  // Text after a tab is the menu's shortcut column: shown, not bound to a key
  // (the key acts through the global hot key).
  makeScreenshot_->setText(ToQString(TrayMenuCaption(TrayCommand::kMakeScreenshot, text)));
}

void TrayIcon::ShowMessage(const std::u16string& text) {
  // Qt's X11 icon has a place on screen only once a tray has taken it, and
  // drops a message shown before. Looked for again after 0.5 s, then at
  // doubling intervals up to 16 s, so a session without a tray is not woken
  // twice a second for good.
  constexpr int kFirstRetryMs = 500, kLastRetryMs = 16000;
  if (!icon_->geometry().isValid()) {
    const bool waiting = !pendingMessage_.empty() && retry_->interval() > 0;
    pendingMessage_ = text;
    retry_->setInterval(waiting ? std::min(retry_->interval() * 2, kLastRetryMs) : kFirstRetryMs);
    retry_->start();
    return;
  }
  pendingMessage_.clear();
  retry_->stop();
  retry_->setInterval(0);
  icon_->showMessage(icon_->toolTip(), ToQString(text), QSystemTrayIcon::Warning);
}

}  // namespace vorneka::linuxshell
