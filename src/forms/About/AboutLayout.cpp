// See AboutLayout.h. Rows in declaration order, which is the stacking order.
#include "forms/About/AboutLayout.h"

#include <array>

#ifndef VORNEKA_HOME_PAGE
#error "VORNEKA_HOME_PAGE (the home page's address) comes from the build"
#endif
#ifndef VORNEKA_HOME_PAGE_TEXT
#error "VORNEKA_HOME_PAGE_TEXT (the link's text) comes from the build"
#endif

namespace vorneka {

namespace {

using namespace layout;

// Prefixing u"" turns the build's narrow string literal into a UTF-16 one by concatenation, so the
// macro must expand to a plain string literal.
constexpr std::u16string_view kHomePage = u"" VORNEKA_HOME_PAGE;
constexpr std::u16string_view kHomePageText = u"" VORNEKA_HOME_PAGE_TEXT;

// kName and kVersion are used by labels at y 8 and 33, inside the banner's 60 rows.
constexpr Font kTahoma{};
constexpr Font kBold{u"Tahoma", 11, true};
constexpr Font kName{u"Tahoma", 16, true, false, Colour::White};
constexpr Font kVersion{u"Tahoma", 11, false, false, Colour::White};
// The link is blue from FormCreate on; the layout gives the form's colour.
constexpr Font kLink{};

// Image1 is first so the banner lies under Label_NameProgram, Label_Version and Image_IconProgram,
// which overlap its 404 x 60 area; the first two are kTransparent so the banner shows around their
// text.
constexpr std::array kComponents = {
    Component{"Image1", Kind::Image, "", {0, 0, 404, 60}, u"", kTahoma, Colour::Default, Picture::Banner,
              akLeft | akTop | akRight, -1, kStretch},
    Component{"Label_NameProgram", Kind::Label, "", {62, 8, 0, 0}, u"Ворнека", kName, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kTransparent | kAutoSize},
    Component{"Image_IconProgram", Kind::Image, "", {8, 5, 48, 48}, u"", kTahoma, Colour::Default, Picture::Program},
    Component{"Label_Version", Kind::Label, "", {62, 33, 0, 0}, u"Версия: 1.1", kVersion, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kTransparent | kAutoSize},
    Component{"Label_Copiright", Kind::Label, "", {0, 123, 404, 13}, u"© 2026 Команда проекта Ворнека", kTahoma,
              Colour::Default, Picture::None, akLeft | akTop | akRight, -1, kCentreText},
    Component{"Label_NameAutor", Kind::Label, "", {22, 85, 0, 0}, u"Автор программы:", kBold, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kAutoSize},
    Component{"Label_Autor", Kind::Label, "", {137, 85, 0, 0}, u"команда проекта Ворнека", kTahoma,
              Colour::Default, Picture::None, kAnchorsDefault, -1, kAutoSize},
    Component{"Label_NameHomePage", Kind::Label, "", {8, 104, 0, 0}, u"Домашняя страница:", kBold, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kAutoSize},
    Component{"Label_HomePage", Kind::Label, "", {137, 104, 0, 0}, kHomePageText, kLink, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kAutoSize},
    Component{"Label_Caption", Kind::Label, "", {8, 66, 0, 0},
              u"Ворнека - программа для быстрого снятия скриншотов с экрана.", kTahoma, Colour::Default,
              Picture::None, kAnchorsDefault, -1, kAutoSize},
    Component{"Label_AllRightReserved", Kind::Label, "", {0, 142, 404, 13},
              u"Все права защищены.", kTahoma, Colour::Default,
              Picture::None, akLeft | akTop | akRight, -1, kCentreText},
};

// The 404 x 163 client fits the components: the last notice starts at y 142 with height 13 and
// ends at 155. Components with a zero size carry kAutoSize; the two full-width notices are centred
// and anchored left and right, so they follow the width.
constexpr Form kForm{u"О программе", 404, 163, kTahoma, Colour::BtnFace, kComponents};

}  // namespace

// Returns the address the build supplied, which is independent of the link's displayed text,
// kHomePageText.
std::u16string_view HomePageAddress() { return kHomePage; }

// kForm is constexpr with static storage, so the reference stays valid for the program's life.
const layout::Form& AboutLayout() { return kForm; }

}  // namespace vorneka
