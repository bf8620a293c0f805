// The overlay labels' text on Linux, drawn by Qt straight into the frame's
// pixels. The labels ask for Tahoma (the dialogs' one, see DialogFonts.h,
// loaded on the first label); where it is missing, fontconfig's choice for
// it (DejaVu Sans on Debian) is close in width and weight.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "core/TextRenderer.h"

class QFont;

namespace vorneka::linuxshell {

class QtTextRenderer final : public ITextRenderer {
 public:
  QtTextRenderer();
  ~QtTextRenderer() override;

  int TextWidth(std::u16string_view text, const Font& font) override;
  int TextHeight(const Font& font) override;
  void DrawText(const ImageView& target, const Rect& clip, Point origin, std::u16string_view text, const Font& font,
                Pixel colour) override;

 private:
  const QFont& QtFont(const Font& font);

  std::map<std::tuple<std::u16string, int, bool>, std::unique_ptr<QFont>> fonts_;
};

}  // namespace vorneka::linuxshell
