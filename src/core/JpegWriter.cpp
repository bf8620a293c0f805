// JPEG writer; see JpegWriter.h. libjpeg reports errors through a callback
// that must not return, and it is C code that a C++ exception must not
// cross, so errors leave the encoder by longjmp to one frame that holds no
// object with a destructor; the C++ side then throws. Rows are composed and
// converted straight into the encoder's scanline buffer as they arrive.
#include "core/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/Error.h"

namespace vorneka {

namespace {

constexpr std::size_t kOutputBufferBytes = 256 * 1024;
constexpr int kRowsPerBatch = 16;  // one row of MCUs at 2x2 luminance sampling

class Encoder {
 public:
  Encoder(const Composition& picture, IByteSink& sink)
      : picture_(picture),
        sink_(sink),
        output_(kOutputBufferBytes),
        rows_(std::size_t(picture.Width() > 0 ? picture.Width() : 0) * 3 * kRowsPerBatch) {}

  // Everything between setjmp and a longjmp back to it is libjpeg (C) or
  // code whose frames hold only trivially destructible objects.
  bool Run() {
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = &OnError;
    errors_.pub.output_message = &OnMessage;
    if (setjmp(errors_.jump) != 0) {
      jpeg_destroy_compress(&cinfo_);
      return false;
    }
    jpeg_create_compress(&cinfo_);
    destination_.pub.init_destination = &InitDestination;
    destination_.pub.empty_output_buffer = &EmptyOutputBuffer;
    destination_.pub.term_destination = &TermDestination;
    destination_.encoder = this;
    cinfo_.dest = &destination_.pub;

    cinfo_.image_width = JDIMENSION(picture_.Width() > 0 ? picture_.Width() : 0);
    cinfo_.image_height = JDIMENSION(picture_.Height() > 0 ? picture_.Height() : 0);
    cinfo_.input_components = 3;
    cinfo_.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo_);
    jpeg_set_quality(&cinfo_, 100, TRUE);
    cinfo_.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&cinfo_, TRUE);

    const std::size_t stride = std::size_t(cinfo_.image_width) * 3;
    JSAMPROW rows[kRowsPerBatch];
    while (cinfo_.next_scanline < cinfo_.image_height) {
      const int first = int(cinfo_.next_scanline);
      int count = int(cinfo_.image_height) - first;
      if (count > kRowsPerBatch) count = kRowsPerBatch;
      if (!Arrived(first + count)) {
        jpeg_destroy_compress(&cinfo_);
        return false;
      }
      for (int i = 0; i < count; ++i) {
        rows[i] = rows_.data() + stride * std::size_t(i);
        ComposeRow24(picture_, first + i, RowOrder::kRgb, rows[i]);
      }
      jpeg_write_scanlines(&cinfo_, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&cinfo_);
    jpeg_destroy_compress(&cinfo_);
    return true;
  }

  // Why Run() failed: the sink's or the screen read's own error, or the
  // encoder's message.
  [[noreturn]] void ThrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
    std::u16string text = u"JPEG encoder: ";
    for (const char* c = errors_.message; *c != '\0'; ++c) text += char16_t(static_cast<unsigned char>(*c));
    throw Error(text);
  }

 private:
  struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
  };
  struct Destination {
    jpeg_destination_mgr pub;
    Encoder* encoder;
  };

  static Encoder& Of(j_compress_ptr cinfo) { return *reinterpret_cast<Destination*>(cinfo->dest)->encoder; }

  static void OnError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
  }
  static void OnMessage(j_common_ptr) {}  // warnings are not shown anywhere

  static void InitDestination(j_compress_ptr cinfo) {
    Encoder& self = Of(cinfo);
    cinfo->dest->next_output_byte = self.output_.data();
    cinfo->dest->free_in_buffer = self.output_.size();
  }
  // The sink may throw; the exception is kept and libjpeg is left through
  // its error path once the handler has finished.
  static boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    if (!Of(cinfo).Flush(Of(cinfo).output_.size())) ERREXIT(cinfo, JERR_FILE_WRITE);
    cinfo->dest->next_output_byte = Of(cinfo).output_.data();
    cinfo->dest->free_in_buffer = Of(cinfo).output_.size();
    return TRUE;
  }
  static void TermDestination(j_compress_ptr cinfo) {
    Encoder& self = Of(cinfo);
    if (!self.Flush(self.output_.size() - cinfo->dest->free_in_buffer)) ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  bool Flush(std::size_t bytes) {
    try {
      sink_.Write(output_.data(), bytes);
      return true;
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }
  // The screen's rows still arriving are waited for batch by batch, so the
  // encoding runs beside the read. An error is kept like the sink's.
  bool Arrived(int rows) {
    try {
      picture_.AwaitRows(rows);
      return true;
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }

  const Composition& picture_;
  IByteSink& sink_;
  std::vector<JOCTET> output_;
  std::vector<JSAMPLE> rows_;
  jpeg_compress_struct cinfo_{};
  ErrorManager errors_{};
  Destination destination_{};
  std::exception_ptr failure_;
};

}  // namespace

void WriteJpeg(const Composition& picture, IByteSink& sink) {
  Encoder encoder(picture, sink);
  if (!encoder.Run()) encoder.ThrowFailure();
}

}  // namespace vorneka
