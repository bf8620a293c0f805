// The two rules of the Windows shell that need no window to check, run under
// Wine with the other unit tests: how the tray icon's mouse notifications
// become clicks (a double click is one click) and the 8-bit code page codec
// of a new settings file.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/win32/AnsiCodePageCodec.h"
#include "platform/win32/TrayIcon.h"

namespace vorneka::win32 {
namespace {

struct TrayCase {
  const char* name;
  std::vector<UINT> notifications;
  int clicks;
  int menus;
};

class TrayIconClicks : public testing::TestWithParam<TrayCase> {};

TEST_P(TrayIconClicks, CountsWhatTheUserDid) {
  TrayIcon icon(nullptr, WM_APP + 1, nullptr, u"vorneka");
  int clicks = 0, menus = 0;
  for (UINT n : GetParam().notifications) {
    const TrayIcon::Action a = icon.OnCallback(LPARAM(n));
    clicks += a == TrayIcon::Action::Click;
    menus += a == TrayIcon::Action::Menu;
  }
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(menus, GetParam().menus);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, TrayIconClicks,
    testing::Values(TrayCase{"Click", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}, 1, 0},
                    TrayCase{"DoubleClickIsOneClick", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 1, 0},
                    TrayCase{"TwoSeparateClicks", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}, 2, 0},
                    TrayCase{"ReleaseWithoutPress", {WM_LBUTTONUP}, 0, 0},
                    TrayCase{"RightPressDoesNothing", {WM_RBUTTONDOWN}, 0, 0},
                    TrayCase{"RightReleaseOpensMenu", {WM_RBUTTONDOWN, WM_RBUTTONUP}, 0, 1}),
    [](const testing::TestParamInfo<TrayCase>& info) { return info.param.name; });

TEST(AnsiCodePageCodec, KeepsAsciiAndMarksWhatTheCodePageLacks) {
  const AnsiCodePageCodec codec;
  EXPECT_EQ(codec.Encode(u"SavePath=C:\\Shots\\"), "SavePath=C:\\Shots\\");
  EXPECT_EQ(codec.Decode("HotKey2=80"), u"HotKey2=80");
  // No 8-bit code page holds a CJK ideograph: it becomes the default
  // character, and the text around it survives.
  EXPECT_EQ(codec.Encode(u"a\u4E00b"), "a?b");
  EXPECT_EQ(codec.Encode(u""), "");
  EXPECT_EQ(codec.Decode(""), u"");
}

}  // namespace
}  // namespace vorneka::win32
