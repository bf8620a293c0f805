// See DialogShell.h.
#include "platform/linux/common/DialogShell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/Layout/FitToText.h"
#include "platform/linux/common/DialogFonts.h"
#include "platform/linux/common/QtText.h"
#include "resources/Pictures.h"

namespace vorneka::linuxshell {

namespace {

using layout::Component;
using layout::Kind;

// Where a Windows tab control's page area starts inside the control at the
// dialogs' font: the pages' contents are put there, whatever frame Qt's
// style draws around its tabs, so each control sits where the layout puts
// it on Windows.
constexpr QPoint kPageOrigin{4, 24};
constexpr QSize kPageMargins{8, 28};
// The least gap between controls on a row that a wider text leaves.
constexpr int kRowGap = 6;

// The dialog's top-level window. Not a QDialog, which would close on Esc.
class DialogWindow final : public QWidget {
 public:
  DialogWindow()
      : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {}

  QPushButton* defaultButton = nullptr;

 protected:
  // Reached by the keys no child took: a focused button presses itself on
  // Enter (autoDefault), every other control leaves Enter to the default
  // button. Esc does nothing.
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (defaultButton != nullptr && defaultButton->isEnabled()) defaultButton->click();
      event->accept();
      return;
    }
    if (key == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

QPixmap PixmapOf(layout::Picture picture) {
  const Image& image = picture == layout::Picture::Banner ? pictures::Banner() : pictures::ProgramPicture();
  // Image pixels are 0xAARRGGBB with straight alpha, Qt's ARGB32 exactly.
  const QImage view(reinterpret_cast<const uchar*>(image.Data()), image.Width(), image.Height(), image.Width() * 4,
                    QImage::Format_ARGB32);
  return QPixmap::fromImage(view.copy());
}

QColor ColourOf(layout::Colour colour, const QPalette& palette) {
  switch (colour) {
    case layout::Colour::BtnFace:
    case layout::Colour::MenuBar:  // Qt's menu bars are drawn in the window colour
      return palette.color(QPalette::Window);
    case layout::Colour::WindowText:
    case layout::Colour::Default:
      return palette.color(QPalette::WindowText);
    default: {
      const Pixel p = layout::FixedColour(colour);
      return QColor(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
    }
  }
}

bool TakesFocus(Kind kind) {
  return kind == Kind::CheckBox || kind == Kind::RadioButton || kind == Kind::Edit || kind == Kind::Button ||
         kind == Kind::PageControl;
}

// The focus chain: the form's children by tab order, each container's
// children right after the container, tab sheets in page order.
void CollectTabOrder(const layout::Form& form, std::string_view parent, std::vector<const Component*>& out) {
  std::vector<const Component*> children;
  for (const Component& c : form.components)
    if (c.parent == parent) children.push_back(&c);
  std::stable_sort(children.begin(), children.end(), [](const Component* a, const Component* b) {
    // Tab sheets and graphic controls (no tab order) keep declaration order.
    return a->tabOrder >= 0 && b->tabOrder >= 0 && a->tabOrder < b->tabOrder;
  });
  for (const Component* c : children) {
    if (TakesFocus(c->kind) && c->tabOrder >= 0) out.push_back(c);
    CollectTabOrder(form, c->name, out);
  }
}

// The room widget needs for its text drawn whole in its font and the
// style's own parts beside it (a check mark, a frame), at its table size.
layout::Need NeedOf(const Component& c, QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  const QRect box(0, 0, c.bounds.width, c.bounds.height);
  const auto besideText = [&](QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = box;
    option.text = ToQString(c.text);
    return box.width() - widget->style()->subElementRect(contents, &option, widget).width();
  };
  switch (c.kind) {
    case Kind::Label: {
      // An auto-sized label is its text's size, as QLabel gives it.
      if (c.Has(layout::kAutoSize)) return {widget->sizeHint().width(), widget->sizeHint().height()};
      return {metrics.horizontalAdvance(ToQString(c.text)), 0};
    }
    case Kind::CheckBox:
      return {besideText(QStyle::SE_CheckBoxContents) + metrics.horizontalAdvance(ToQString(c.text)), 0};
    case Kind::RadioButton:
      return {besideText(QStyle::SE_RadioButtonContents) + metrics.horizontalAdvance(ToQString(c.text)), 0};
    case Kind::Button:
      return {besideText(QStyle::SE_PushButtonContents) + metrics.horizontalAdvance(ToQString(c.text)), 0};
    case Kind::GroupBox: {
      // The caption where the style puts it, with as much room after it.
      QStyleOptionGroupBox option;
      option.initFrom(widget);
      option.rect = box;
      option.text = ToQString(c.text);
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect label =
          widget->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, widget);
      return {2 * std::max(label.left(), 0) + metrics.horizontalAdvance(option.text), 0};
    }
    default:
      return {};
  }
}

}  // namespace

DialogShell::DialogShell(const layout::Form& form, EditFactory makeEdit, std::function<void()> built)
    : form_(form), makeEdit_(std::move(makeEdit)), built_(std::move(built)) {}

void DialogShell::Build() {
  const layout::Form& form = form_;
  LoadDialogFonts();
  auto* window = new DialogWindow();
  window_.reset(window);
  window->setWindowTitle(ToQString(form.caption));
  window->setFont(DialogFont(form.font));
  {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ColourOf(form.colour, palette));
    window->setPalette(palette);
  }

  // Where a component's children go: a tab sheet's are in its contents.
  std::map<std::string, QWidget*, std::less<>> containers;
  std::map<std::string, QButtonGroup*, std::less<>> radioGroups;
  for (const Component& c : form.components) {
    QWidget* parent = window;
    if (!c.parent.empty()) {
      const auto it = containers.find(c.parent);
      if (it == containers.end()) continue;  // a layout error: parents come first
      parent = it->second;
    }
    const QString text = ToQString(c.text);
    QWidget* widget = nullptr;
    switch (c.kind) {
      case Kind::Image: {
        auto* label = new QLabel(parent);
        label->setPixmap(PixmapOf(c.picture));
        label->setScaledContents(c.Has(layout::kStretch));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
      }
      case Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment((c.Has(layout::kCentreText) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
      }
      case Kind::PageControl:
        widget = new QTabWidget(parent);
        break;
      case Kind::TabSheet: {
        auto* tabs = dynamic_cast<QTabWidget*>(parent);
        if (tabs == nullptr) continue;
        auto* page = new QWidget();
        auto* contents = new QWidget(page);
        contents->setObjectName(QString::fromUtf8(c.name.data(), qsizetype(c.name.size())));
        tabs->addTab(page, text);
        containers.emplace(std::string(c.name), contents);
        widgets_.emplace(std::string(c.name), page);
        continue;
      }
      case Kind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked(c.Has(layout::kChecked));
        widget = box;
        break;
      }
      case Kind::RadioButton: {
        auto* button = new QRadioButton(text, parent);
        // Buttons of one parent exclude each other, as on Windows.
        QButtonGroup*& group = radioGroups[std::string(c.parent)];
        if (group == nullptr) group = new QButtonGroup(window);
        group->addButton(button);
        button->setChecked(c.Has(layout::kChecked));
        // Qt's Tab, like Windows', reaches an exclusive group at its checked
        // button only; the arrows move within the group.
        widget = button;
        break;
      }
      case Kind::Edit: {
        QLineEdit* edit = makeEdit_ ? makeEdit_(c, parent) : nullptr;
        if (edit == nullptr) edit = new QLineEdit(parent);
        edit->setText(text);
        edit->setReadOnly(c.Has(layout::kReadOnly));
        if (c.Has(layout::kCentreText)) edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (c.colour != layout::Colour::Default) {
          QPalette palette = edit->palette();
          palette.setColor(QPalette::Base, ColourOf(c.colour, palette));
          edit->setPalette(palette);
        }
        widget = edit;
        break;
      }
      case Kind::GroupBox:
        widget = new QGroupBox(text, parent);
        break;
      case Kind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(true);  // Enter presses a focused button
        if (c.Has(layout::kDefault)) {
          button->setDefault(true);
          window->defaultButton = button;
        }
        widget = button;
        break;
      }
      case Kind::Bevel: {
        auto* bevel = new QFrame(parent);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(c.Has(layout::kRaised) ? QFrame::Raised : QFrame::Sunken);
        widget = bevel;
        break;
      }
    }
    widget->setObjectName(QString::fromUtf8(c.name.data(), qsizetype(c.name.size())));
    widget->setFont(DialogFont(c.font));
    if (c.font.colour != layout::Colour::WindowText) {
      QPalette palette = widget->palette();
      const QColor colour = ColourOf(c.font.colour, palette);
      palette.setColor(QPalette::WindowText, colour);
      palette.setColor(QPalette::ButtonText, colour);
      palette.setColor(QPalette::Text, colour);
      widget->setPalette(palette);
    }
    if (TakesFocus(c.kind)) {
      const bool tabStop = !c.Has(layout::kNoTabStop) && c.tabOrder >= 0;
      widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    containers.emplace(std::string(c.name), widget);
    widgets_.emplace(std::string(c.name), widget);
  }

  // Every text drawn whole: where the font makes one wider than the
  // layout's box, the box grows and what follows it moves (FitToText).
  std::vector<layout::Need> needs;
  needs.reserve(form.components.size());
  for (const Component& c : form.components) {
    QWidget* widget = c.kind == Kind::TabSheet ? nullptr : Widget(c.name);
    needs.push_back(widget != nullptr ? NeedOf(c, widget) : layout::Need{});
  }
  const layout::Fitted fitted = layout::FitToText(form, layout::TableBounds(form), form.clientWidth,
                                                  form.clientHeight, needs, {kPageMargins.width(), kRowGap});
  for (std::size_t i = 0; i < form.components.size(); ++i) {
    const Component& c = form.components[i];
    QWidget* widget = c.kind == Kind::TabSheet ? nullptr : Widget(c.name);
    const Rect& r = fitted.bounds[i];
    if (widget != nullptr) widget->setGeometry(r.left, r.top, r.width, r.height);
  }
  window->setFixedSize(fitted.clientWidth, fitted.clientHeight);

  std::vector<const Component*> order;
  CollectTabOrder(form, "", order);
  QWidget* previous = nullptr;
  for (const Component* c : order) {
    QWidget* widget = Widget(c->name);
    if (widget == nullptr || c->Has(layout::kNoTabStop)) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
  if (built_) built_();
}

DialogShell::~DialogShell() = default;

QWidget* DialogShell::Widget(std::string_view name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

bool DialogShell::Visible() const { return window_ != nullptr && window_->isVisible(); }

void DialogShell::Show(const std::function<void()>& beforeShowing) {
  if (window_ == nullptr) Build();
  if (!window_->isVisible()) {
    if (beforeShowing) beforeShowing();
    // Centred on the work area at every showing from hidden, by the outer
    // size, never left of or above the desktop's origin.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      const QRect frame = window_->frameGeometry();
      window_->move(std::max(area.left() + (area.width() - frame.width()) / 2, 0),
                    std::max(area.top() + (area.height() - frame.height()) / 2, 0));
    }
  }
  window_->show();
  if (!pagesPlaced_) PlacePages();
  window_->raise();
  window_->activateWindow();
}

void DialogShell::Hide() {
  if (window_ != nullptr) window_->hide();
}

void DialogShell::PlacePages() {
  // Qt lays out a tab widget's pages when it is first shown.
  pagesPlaced_ = true;
  for (const Component& c : form_.components) {
    if (c.kind != Kind::PageControl) continue;
    auto* tabs = Get<QTabWidget>(c.name);
    if (tabs == nullptr) continue;
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      QWidget* contents = page->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
      if (contents == nullptr) continue;
      contents->setGeometry(QRect(kPageOrigin - page->mapTo(tabs, QPoint(0, 0)), tabs->size() - kPageMargins));
    }
  }
}

}  // namespace vorneka::linuxshell
