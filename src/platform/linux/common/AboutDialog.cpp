// See AboutDialog.h.
#include "platform/linux/common/AboutDialog.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "forms/About/AboutLayout.h"

namespace vorneka::linuxshell {

namespace {

// The gap between the bold captions' right ends and their values, at 96 dpi.
constexpr int kCaptionGap = 6;

// Sends the link label's mouse events to the dialog.
class LinkEvents final : public QObject {
 public:
  LinkEvents(QObject* parent, std::function<void(QEvent::Type)> handle) : QObject(parent), handle_(std::move(handle)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::Leave:
        handle_(event->type());
        break;
      case QEvent::MouseButtonRelease:
        // A click: the left button let go over the link.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            static_cast<QWidget*>(parent())->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
          handle_(event->type());
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void(QEvent::Type)> handle_;
};

}  // namespace

AboutDialog::AboutDialog(IFormEvents& events) : events_(events), shell_(AboutLayout(), {}, [this] { Wire(); }) {}

void AboutDialog::Attach(TForm_About& form) {
  form_ = &form;
  ShowLinkLook();
}

void AboutDialog::Wire() {
  // Tahoma's bold captions end at the same x, the gap before their values'
  // column; another font's may not, so they are right-aligned there (the
  // column has moved right when a caption needed the room).
  const QWidget* values = shell_.Widget("Label_Autor");
  for (const char* name : {"Label_NameAutor", "Label_NameHomePage"}) {
    QWidget* caption = shell_.Widget(name);
    if (caption != nullptr && values != nullptr)
      caption->move(values->x() - kCaptionGap - caption->width(), caption->y());
  }
  if (auto* link = shell_.Get<QLabel>("Label_HomePage")) {
    link->setMouseTracking(true);
    link->installEventFilter(new LinkEvents(link, [this](QEvent::Type type) {
      if (type == QEvent::MouseMove)
        Run(&TForm_About::Label_HomePageMouseMove);
      else if (type == QEvent::Leave)
        Run(&TForm_About::Label_HomePageMouseLeave);
      else
        Run(&TForm_About::Label_HomePageClick);
    }));
  }
  if (form_ != nullptr) ShowLinkLook();  // the look the form has by now
}

void AboutDialog::Show() { shell_.Show(); }

void AboutDialog::Run(void (TForm_About::*handler)()) {
  if (form_ == nullptr) return;
  events_.Handle([&] { (form_->*handler)(); });
  ShowLinkLook();
}

void AboutDialog::ShowLinkLook() {
  auto* link = shell_.Get<QLabel>("Label_HomePage");
  if (link == nullptr) return;
  const LinkLook& look = form_->Label_HomePage();
  if (shown_ == look) return;
  shown_ = look;
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText,
                   QColor(int((look.colour >> 16) & 0xFF), int((look.colour >> 8) & 0xFF), int(look.colour & 0xFF)));
  link->setPalette(palette);
  QFont font = link->font();
  font.setUnderline(look.underline);
  font.setBold(look.bold);
  link->setFont(font);
  link->adjustSize();
  link->setCursor(look.cursor == TCursor::crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace vorneka::linuxshell
