// The settings and About dialogs as the Linux shell builds them, offscreen,
// in the font they get: built twice, once where Wine's Tahoma is found and
// once where DejaVu Sans is the only font and there is no Tahoma (the
// VORNEKA_TEST_DEJAVU_ONLY build). Every caption is drawn whole in its
// widget, controls apart in the table stay apart, each lies within its
// parent; with Tahoma every widget is exactly where the table puts it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/TextCodec.h"
#include "fakes/ScratchFolder.h"
#include "forms/About/AboutLayout.h"
#include "forms/SettingsProgram/SettingsProgramLayout.h"
#include "platform/linux/common/AboutDialog.h"
#include "platform/linux/common/DialogFonts.h"
#include "platform/linux/common/QtText.h"
#include "platform/linux/common/SettingsDialog.h"
#include "unit/platform/linux/RecordingFormEvents.h"

namespace vorneka::linuxshell {
namespace {

using layout::Component;
using layout::Kind;

// The two builds' cases are named apart: DejaVuOnly/... and WithTahoma/...
#ifdef VORNEKA_TEST_DEJAVU_ONLY
constexpr bool kDejaVuOnly = true;
#define VORNEKA_FONTS DejaVuOnly
#else
constexpr bool kDejaVuOnly = false;
#define VORNEKA_FONTS WithTahoma
#endif

// The application for the whole run, offscreen; without Tahoma, fontconfig
// is given one folder holding DejaVu Sans alone, and no Tahoma files.
class Application : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kDejaVuOnly) {
      const std::filesystem::path fonts = folder_.Path() / "fonts";
      std::filesystem::create_directories(fonts);
      for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::filesystem::create_symlink(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file,
                                        fonts / file);
      std::ofstream(folder_.Path() / "fonts.conf")
          << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>"
          << fonts.string() << "</dir><cachedir>" << (folder_.Path() / "cache").string()
          << "</cachedir></fontconfig>\n";
      qputenv("FONTCONFIG_FILE", QByteArray::fromStdString((folder_.Path() / "fonts.conf").string()));
    }
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (kDejaVuOnly) LoadDialogFonts({});
  }
  void TearDown() override { app_.reset(); }

 private:
  ScratchFolder folder_;
  int argc_ = 1;
  char name_[5] = "test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new Application);

std::string Name(const Component& c) { return std::string(c.name); }

// How much of widget's width its text takes with the style's own parts
// beside it, and how much it has.
struct Room {
  int needed;
  int width;
};

std::optional<Room> RoomOf(const Component& c, QWidget* widget) {
  const QString text = ToQString(c.text);
  const int advance = widget->fontMetrics().horizontalAdvance(text);
  const auto contents = [&](QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = text;
    return widget->style()->subElementRect(element, &option, widget);
  };
  switch (c.kind) {
    case Kind::Label:
      return Room{advance, widget->width()};
    case Kind::CheckBox:
      return Room{advance, contents(QStyle::SE_CheckBoxContents).width()};
    case Kind::RadioButton:
      return Room{advance, contents(QStyle::SE_RadioButtonContents).width()};
    case Kind::Button:
      return Room{advance, contents(QStyle::SE_PushButtonContents).width()};
    case Kind::GroupBox: {
      QStyleOptionGroupBox option;
      option.initFrom(widget);
      option.text = text;
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect label =
          widget->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, widget);
      return Room{label.left() + advance, widget->width()};
    }
    case Kind::PageControl: {
      auto* tabs = static_cast<QTabWidget*>(widget);
      return Room{tabs->tabBar()->sizeHint().width(), tabs->width()};
    }
    default:
      return std::nullopt;
  }
}

bool Apart(const Rect& a, const Rect& b) {
  return a.Right() <= b.left || b.Right() <= a.left || a.Bottom() <= b.top || b.Bottom() <= a.top;
}

class DialogFit : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      settings_ = std::make_unique<SettingsDialog>(events_, [](unsigned) { return 0; });
      settings_->Show();
      shell_ = &settings_->Shell();
    } else {
      about_ = std::make_unique<AboutDialog>(events_);
      about_->Show();
      shell_ = &about_->Shell();
    }
  }
  const layout::Form& Form() const { return GetParam() ? SettingsProgramLayout() : AboutLayout(); }
  QWidget* Widget(const Component& c) const {
    QWidget* widget = shell_->Widget(c.name);
    return c.kind == Kind::TabSheet ? widget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : widget;
  }

  RecordingFormEvents events_;
  std::unique_ptr<SettingsDialog> settings_;
  std::unique_ptr<AboutDialog> about_;
  DialogShell* shell_ = nullptr;
};

TEST_P(DialogFit, TheFontIsTahomaOrElseTheDesktops) {
  const QString family = QFontInfo(Widget(Form().components[0])->font()).family();
  EXPECT_EQ(family.toStdString(), kDejaVuOnly ? "DejaVu Sans" : "Tahoma");
}

TEST_P(DialogFit, EveryCaptionIsDrawnWhole) {
  for (const Component& c : Form().components) {
    QWidget* widget = Widget(c);
    ASSERT_NE(widget, nullptr) << Name(c);
    if (c.text.empty() && c.kind != Kind::PageControl) continue;
    if (const std::optional<Room> room = RoomOf(c, widget)) {
      EXPECT_LE(room->needed, room->width) << Name(c) << ": the text is cut off";
    }
  }
}

// Within its parent (a tab sheet's children within the page), and apart
// from every sibling it was apart from in the table.
TEST_P(DialogFit, ControlsStayInsideTheirParentsAndApart) {
  const layout::Form& form = Form();
  for (const Component& c : form.components) {
    if (c.kind == Kind::TabSheet) continue;
    QWidget* widget = Widget(c);
    const QRect place = widget->geometry();
    EXPECT_TRUE(widget->parentWidget()->rect().contains(place)) << Name(c);
    const Rect here{place.x(), place.y(), place.width(), place.height()};
    for (const Component& other : form.components) {
      if (&other == &c || other.parent != c.parent || other.kind == Kind::TabSheet) continue;
      const QRect there = Widget(other)->geometry();
      if (Apart(c.bounds, other.bounds)) {
        EXPECT_TRUE(Apart(here, {there.x(), there.y(), there.width(), there.height()}))
            << Name(c) << " runs into " << Name(other);
      }
    }
  }
}

#ifndef VORNEKA_TEST_DEJAVU_ONLY
// Tahoma, the font the layout was drawn for: the table's places and sizes
// exactly (an auto-sized label's place, a label as wide as its text where
// that is wider; the About captions end at 131).
TEST_P(DialogFit, TahomaKeepsTheTablesGeometry) {
  const layout::Form& form = Form();
  EXPECT_EQ(shell_->Widget(form.components[0].name)->window()->size(), QSize(form.clientWidth, form.clientHeight));
  for (const Component& c : form.components) {
    if (c.kind == Kind::TabSheet) continue;
    const QRect place = Widget(c)->geometry();
    if (c.name == "Label_NameAutor" || c.name == "Label_NameHomePage") {
      EXPECT_EQ(place.right() + 1, 131) << Name(c);
      EXPECT_EQ(place.y(), c.bounds.top) << Name(c);
    } else if (c.Has(layout::kAutoSize)) {
      EXPECT_EQ(place.topLeft(), QPoint(c.bounds.left, c.bounds.top)) << Name(c);
    } else if (c.kind == Kind::Label) {
      // Wine's Tahoma draws "Настройки" and "+" a little wider than the
      // boxes: they grow, and nothing else moves.
      const int text = Widget(c)->fontMetrics().horizontalAdvance(ToQString(c.text));
      EXPECT_EQ(place, QRect(c.bounds.left, c.bounds.top, std::max(c.bounds.width, text), c.bounds.height))
          << Name(c);
    } else {
      EXPECT_EQ(place, QRect(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height)) << Name(c);
    }
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(VORNEKA_FONTS, DialogFit, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Settings" : "About");
                         });

}  // namespace
}  // namespace vorneka::linuxshell
