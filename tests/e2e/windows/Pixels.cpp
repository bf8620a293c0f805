// See Pixels.h.
#include "Pixels.h"

#include <windows.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace e2e {

namespace {

// Builds the header of a 32-bit BI_RGB DIB. The negative height puts row 0 at the top, the same
// order as Pixels::rgb.
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

Pixels FromBgrx(const std::vector<std::uint32_t>& bgrx, int width, int height) {
  Pixels p{width, height, bgrx};
  // Clearing the top byte lets values compare equal with MakeRgb results whatever GDI left in it.
  for (auto& c : p.rgb) c &= 0x00FFFFFFu;  // the DIB's 32-bit value is already 0x..RRGGBB
  return p;
}

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty vector.
std::vector<unsigned char> ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read; for example, the bytes 36 00 00 00 give 54.
std::uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// mgr comes first so that the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
// struct in JpegFail.
struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's error_exit. It formats the message into the struct, then longjmps back to the
// setjmp in DecodeJpeg and never returns into libjpeg.
void JpegFail(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  cinfo->err->format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

}  // namespace

// Decimal channels, for example 0x00FF8000 gives "(255, 128, 0)".
std::string Describe(std::uint32_t c) {
  char text[40];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", Red(c), Green(c), Blue(c));
  return text;
}

// Blits the screen into a DIB section, then copies the section's memory before the DIB is deleted,
// because that memory goes with it.
Pixels GrabScreen(int left, int top, int width, int height) {
  BITMAPINFO info = TopDown32(width, height);
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, width, height, screen, left, top, SRCCOPY);
  // GDI may batch the blit. Flushing makes sure the bits are written before they are read.
  GdiFlush();
  const auto* px = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> copy(px, px + std::size_t(width) * std::size_t(height));
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return FromBgrx(copy, width, height);
}

std::uint32_t ScreenPixel(int x, int y) { return GrabScreen(x, y, 1, 1).At(0, 0); }

// A COLORREF keeps red in its low byte, so the channels are rebuilt into 0x00RRGGBB.
std::uint32_t OverlayGrey() {
  const COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
  return MakeRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Returns an empty grid when the clipboard cannot be opened, holds no CF_BITMAP, or GetDIBits
// converts fewer rows than the height. CloseClipboard is reached only after a successful open.
Pixels ClipboardBitmap() {
  Pixels out;
  if (!OpenClipboard(nullptr)) return out;
  if (auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    // GDI converts whatever format the bitmap has into top-down 32-bit.
    BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
    std::vector<std::uint32_t> bgrx(std::size_t(bm.bmWidth) * std::size_t(bm.bmHeight));
    HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), bgrx.data(), &info, DIB_RGB_COLORS) == bm.bmHeight)
      out = FromBgrx(bgrx, bm.bmWidth, bm.bmHeight);
    ReleaseDC(nullptr, screen);
  }
  CloseClipboard();
  return out;
}

void WriteBmp(const std::wstring& path, const Pixels& p) {
  // Each row holds 3 bytes per pixel, padded to a multiple of 4; for example, width 7 gives 21
  // bytes, padded to 24.
  const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte BITMAPINFOHEADER.
  const std::size_t size = 54 + stride * std::size_t(p.height);
  std::vector<unsigned char> f(size, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  // The fields sit at these offsets: 2 file size, 10 pixel offset, 14 header size, 18 width, 22
  // height (positive means bottom-up), 26 planes, 28 bits per pixel. The bytes left at zero mean
  // BI_RGB and no palette.
  f[0] = 'B', f[1] = 'M';
  put32(2, std::uint32_t(size));
  put32(10, 54);
  put32(14, 40);
  put32(18, std::uint32_t(p.width));
  put32(22, std::uint32_t(p.height));
  f[26] = 1, f[28] = 24;
  for (int y = 0; y < p.height; ++y) {
    // Bottom-up order: picture row y goes to file row height-1-y, so with height 3, row 0 is
    // written last.
    unsigned char* row = &f[54 + stride * std::size_t(p.height - 1 - y)];
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.At(x, y);
      // The BMP stores each pixel as blue, green, red.
      row[3 * x] = static_cast<unsigned char>(Blue(c));
      row[3 * x + 1] = static_cast<unsigned char>(Green(c));
      row[3 * x + 2] = static_cast<unsigned char>(Red(c));
    }
  }
  std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(size));
}

Pixels ReadBmp(const std::wstring& path, std::string& error) {
  const std::vector<unsigned char> f = ReadAll(path);
  // The comma expression stores the message and returns an empty grid.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return error = "not a BMP file", Pixels{};
  if (Le32(&f[2]) != f.size()) return error = "file size field does not match", Pixels{};
  const std::uint32_t offset = Le32(&f[10]);
  const auto* info = &f[14];
  const int width = int(Le32(info + 4));
  const int height = int(Le32(info + 8));
  // Accepts only the layout WriteBmp produces. Negative (top-down) heights, other bit depths,
  // compression, and palettes or larger headers that move the offset are all refused.
  if (Le32(info) != 40 || Le16(info + 14) != 24 || Le32(info + 16) != 0 || offset != 54 || width <= 0 || height <= 0)
    return error = "not a 24-bit uncompressed bottom-up BMP with a 40-byte header", Pixels{};
  const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
  // An exact size keeps every row read inside f; for example, width 7 and height 2 need 54 + 24·2
  // = 102 bytes.
  if (f.size() != offset + stride * std::size_t(height)) return error = "pixel data has the wrong size", Pixels{};
  Pixels p{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &f[offset + stride * std::size_t(height - 1 - y)];
    for (int x = 0; x < width; ++x)
      p.rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = MakeRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
  return p;
}

namespace {

// All of libjpeg's work happens here, where a longjmp from its error handler
// skips no destructor: the buffers live in the caller and are reached
// through pointers.
bool DecodeJpeg(const std::vector<unsigned char>* file, Pixels* out, std::vector<unsigned char>* row, char* message) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = JpegFail;
  // setjmp returns 0 on the first pass. It returns nonzero only when JpegFail jumps back, and then
  // libjpeg's state is freed and its message copied out.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Decodes straight from file's buffer, which must outlive cinfo.
  jpeg_mem_src(&cinfo, file->data(), static_cast<unsigned long>(file->size()));
  jpeg_read_header(&cinfo, TRUE);
  // Refuses progressive files, files without a JFIF marker, and anything other than three
  // components.
  if (cinfo.progressive_mode || !cinfo.saw_JFIF_marker || cinfo.num_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "not a baseline three-component JFIF file");
    return false;
  }
  // Asks libjpeg for RGB output, so each scanline is R, G, B byte triples.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out->width = int(cinfo.output_width);
  out->height = int(cinfo.output_height);
  out->rgb.resize(std::size_t(out->width) * std::size_t(out->height));
  row->resize(std::size_t(out->width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // y is taken before the read, because jpeg_read_scanlines advances output_scanline past the
    // row it fills.
    const std::size_t y = cinfo.output_scanline;
    JSAMPROW rows[1] = {row->data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    const unsigned char* r = row->data();
    for (int x = 0; x < out->width; ++x)
      out->rgb[y * std::size_t(out->width) + std::size_t(x)] = MakeRgb(r[3 * x], r[3 * x + 1], r[3 * x + 2]);
  }
  // Finishing before destroying completes the decode and frees libjpeg's memory.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

Pixels ReadJpeg(const std::wstring& path, std::string& error) {
  const std::vector<unsigned char> file = ReadAll(path);
  // An empty file is turned away before libjpeg sees it.
  if (file.empty()) return error = "empty or missing file", Pixels{};
  Pixels p;
  std::vector<unsigned char> row;
  char message[JMSG_LENGTH_MAX] = {};
  // p may be partly filled when decoding fails, so an empty grid is returned instead.
  if (!DecodeJpeg(&file, &p, &row, message)) return error = message, Pixels{};
  return p;
}

}  // namespace e2e
