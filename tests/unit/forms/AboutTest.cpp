// The About dialog: the link's two looks through hovering, leaving and
// clicking, and the address a click opens.
#include <gtest/gtest.h>

#include "fakes/FakeDialogServices.h"
#include "forms/About/AboutLayout.h"
#include "forms/About/TForm_About.h"

namespace vorneka {
namespace {

// These are the link's two looks, compared whole through LinkLook's equality: colour, underline, a
// flag that is false in both, and cursor.
const LinkLook kPlain{Rgb(0, 0, 255), false, false, TCursor::crDefault};
const LinkLook kHovered{Rgb(128, 0, 0), true, false, TCursor::crHandPoint};

TEST(AboutLink, IsBlueFromCreationMaroonUnderlinedWithTheHandWhileHoveredAndClickOpensTheAddress) {
  CallLog log;
  FakeAddressOpener opener(log);
  // The fake opener writes each Open call into log, and the form gets the address that a click
  // must open.
  TForm_About form(opener, u"https://example.org/vorneka");
  form.FormCreate();
  EXPECT_EQ(form.Label_HomePage(), kPlain);
  form.Label_HomePageMouseMove();
  // The second move over the link must leave the hovered look unchanged.
  form.Label_HomePageMouseMove();
  EXPECT_EQ(form.Label_HomePage(), kHovered);
  form.Label_HomePageClick();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"Open https://example.org/vorneka"}));
  EXPECT_EQ(form.Label_HomePage(), kHovered) << "a click keeps the look";
  form.Label_HomePageMouseLeave();
  EXPECT_EQ(form.Label_HomePage(), kPlain);
}

TEST(AboutLink, ShowsTheBuiltInAddressWithoutItsScheme) {
  const std::u16string_view address = HomePageAddress();
  ASSERT_TRUE(address.starts_with(u"https://") || address.starts_with(u"http://"));
  // The label's text must be a non-empty part of the built-in address and must hold no scheme
  // separator.
  std::u16string_view text = AboutLayout().Find("Label_HomePage")->text;
  EXPECT_FALSE(text.empty());
  EXPECT_NE(address.find(text), std::u16string_view::npos);
  EXPECT_EQ(text.find(u"://"), std::u16string_view::npos);
}

}  // namespace
}  // namespace vorneka
