// A plain grid of 0x00RRGGBB colours for comparing what the driver expects
// with what it reads back from the screen, the clipboard and the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // row by row from the top, 0x00RRGGBB

  std::uint32_t At(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

inline int Red(std::uint32_t c) { return int((c >> 16) & 0xFF); }
inline int Green(std::uint32_t c) { return int((c >> 8) & 0xFF); }
inline int Blue(std::uint32_t c) { return int(c & 0xFF); }
inline std::uint32_t MakeRgb(int r, int g, int b) { return std::uint32_t((r << 16) | (g << 8) | b); }

std::string Describe(std::uint32_t c);

// The overlay's grey as the screen shows it under Wine with no compositing
// manager (the system's application-workspace colour, its opacity not
// applied).
std::uint32_t OverlayGrey();

// The screen's pixels in [left, left+width) x [top, top+height) as GDI reads
// them from the screen's device context.
Pixels GrabScreen(int left, int top, int width, int height);
std::uint32_t ScreenPixel(int x, int y);

// The clipboard's CF_BITMAP, or an empty grid when it holds none.
Pixels ClipboardBitmap();

// Writes p as a 24-bit BMP file (for looking at a failed test's screen).
void WriteBmp(const std::wstring& path, const Pixels& p);

// Decoders for the two file formats the program writes; an empty grid and a
// message in error when the file is not what it should be.
Pixels ReadBmp(const std::wstring& path, std::string& error);
Pixels ReadJpeg(const std::wstring& path, std::string& error);

}  // namespace e2e
