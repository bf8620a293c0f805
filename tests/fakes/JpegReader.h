// Decodes a JPEG file's bytes with libjpeg, the decoder a user's other
// programs would use, for tests that check the colours the program wrote.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

#include <jpeglib.h>

#include "core/Image.h"

namespace vorneka {

namespace jpeg_reader_detail {

// libjpeg leaves by longjmp on a bad stream; everything that lives across
// the jump is in this record, not in the frame that calls setjmp.
struct Decoder {
  struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
  } errors{};
  jpeg_decompress_struct cinfo{};
  std::vector<JSAMPLE> row;
  Image image;

  bool Run(const std::vector<std::uint8_t>& bytes) {
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1); };
    if (setjmp(errors.jump) != 0) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    image = Image(int(cinfo.output_width), int(cinfo.output_height));
    row.resize(std::size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rows[1] = {row.data()};
      const int y = int(cinfo.output_scanline);
      jpeg_read_scanlines(&cinfo, rows, 1);
      for (int x = 0; x < image.Width(); ++x) image.At(x, y) = Rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
};

}  // namespace jpeg_reader_detail

// The picture, opaque, top row first; nullopt when the bytes are no JPEG
// or no three-component picture.
inline std::optional<Image> DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_reader_detail::Decoder decoder;
  if (!decoder.Run(bytes)) return std::nullopt;
  return std::move(decoder.image);
}

}  // namespace vorneka
