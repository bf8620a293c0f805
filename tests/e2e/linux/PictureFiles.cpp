// See PictureFiles.h.
#include "e2e/linux/PictureFiles.h"

#include <QByteArray>
#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace vorneka::e2e {
namespace {

std::vector<std::uint8_t> Run(const std::string& command) {
  std::vector<std::uint8_t> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::uint8_t buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + n);
  pclose(pipe);
  return out;
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

}  // namespace

std::optional<Image> DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  // Everything the error path needs is made before setjmp: libjpeg leaves a
  // fatal error by longjmp (its default would end the whole test program).
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  std::vector<JSAMPLE> pixels;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->back, 1);
  };
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = int(info.output_width);
  const int height = int(info.output_height);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  pixels.resize(std::size_t(width) * std::size_t(height) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * std::size_t(width) * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const JSAMPLE* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
      out.At(x, y) = Rgb(p[0], p[1], p[2]);
    }
  }
  return out;
}

std::optional<Image> DecodeWithQt(const std::vector<std::uint8_t>& bytes) {
  QImage image;
  if (!image.loadFromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())))) {
    return std::nullopt;
  }
  image = image.convertToFormat(QImage::Format_RGB32);
  Image out(image.width(), image.height());
  for (int y = 0; y < out.Height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.Width(); ++x) out.At(x, y) = Pixel(row[x]) | 0xFF000000u;
  }
  return out;
}

bool SavePng(const Image& picture, const std::filesystem::path& file) {
  const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                     qsizetype(picture.Width()) * 4, QImage::Format_RGB32);
  return image.save(QString::fromStdString(file.string()), "PNG");
}

std::string ClipboardTargets(const std::string& display) {
  const auto bytes = Run("DISPLAY=" + display + " xclip -selection clipboard -t TARGETS -o 2>/dev/null");
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> ClipboardBytes(const std::string& display, const std::string& target) {
  return Run("DISPLAY=" + display + " xclip -selection clipboard -t " + target + " -o 2>/dev/null");
}

}  // namespace vorneka::e2e
