// See PictureFiles.h.
#include "e2e/linux/PictureFiles.h"

#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace vorneka::e2e {
namespace {

// Runs command through the shell and collects everything it writes to stdout; if popen fails, the
// result is empty, and pclose waits for the command to end.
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

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<Image> DecodeWithQt(const std::vector<std::uint8_t>& bytes) {
  QImage image;
  if (!image.loadFromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())))) {
    return std::nullopt;
  }
  // RGB32 makes every scan line an array of QRgb, whatever format the file held; OR-ing 0xFF000000
  // then makes each pixel fully opaque.
  image = image.convertToFormat(QImage::Format_RGB32);
  Image out(image.width(), image.height());
  for (int y = 0; y < out.Height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.Width(); ++x) out.At(x, y) = Pixel(row[x]) | 0xFF000000u;
  }
  return out;
}

bool SavePng(const Image& picture, const std::filesystem::path& file) {
  // QImage wraps the picture's memory without copying, with rows Width()*4 bytes apart, so picture
  // must outlive the save.
  const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                     qsizetype(picture.Width()) * 4, QImage::Format_RGB32);
  return image.save(QString::fromStdString(file.string()), "PNG");
}

std::string ClipboardTargets(const std::string& display) {
  // xclip's errors are discarded, so no clipboard owner gives an empty string rather than a
  // message.
  const auto bytes = Run("DISPLAY=" + display + " xclip -selection clipboard -t TARGETS -o 2>/dev/null");
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> ClipboardBytes(const std::string& display, const std::string& target) {
  return Run("DISPLAY=" + display + " xclip -selection clipboard -t " + target + " -o 2>/dev/null");
}

}  // namespace vorneka::e2e
