// What a 1920 x 1080 capture costs next to its floors, in one run:
//  - the JPEG path (compose + convert + encode + write through a temporary
//    file) next to libjpeg's bare encode of the same frame, already in RGB,
//    with the same parameters, into memory;
//  - the BMP path next to one bare write of the same file's bytes to a new
//    file.
// The other benchmarks split those paths into their parts, and the JPEG path
// with the data and the folder flushed to the disk before the file counts as
// written (what the settings file gets) shows what that would cost a
// picture. Compare the times as ratios; absolute numbers depend on the
// machine and, for the flushed ones, on its disk (the folder is under
// TMPDIR).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/BmpWriter.h"
#include "core/Composition.h"
#include "core/JpegWriter.h"
#include "core/NewFile.h"
#include "core/SafeFileWriter.h"

namespace vorneka {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Something like a desktop: a gradient, flat windows, lines of "text" and a
// photograph-like noisy area, so the encoder sees a realistic mix.
Image Desktop() {
  Image screen(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) screen.At(x, y) = Rgb(std::uint8_t(20 + y / 8), std::uint8_t(60 + x / 16), 140);
  screen.FillRect(100, 80, 900, 700, kWhite);
  screen.FillRect(100, 80, 900, 30, Rgb(40, 70, 160));
  std::uint32_t seed = 1;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int line = 0; line < 30; ++line)
    for (int y = 130 + line * 20; y < 142 + line * 20; ++y)
      for (int x = 120; x < 960; ++x)
        if (next() >> 29 == 0) screen.At(x, y) = kBlack;
  for (int y = 200; y < 900; ++y)
    for (int x = 1100; x < 1800; ++x) {
      const std::uint32_t n = next() >> 24;
      screen.At(x, y) = Rgb(std::uint8_t((x + n) / 8), std::uint8_t((y + n) / 5), std::uint8_t(n));
    }
  return screen;
}

Image Strokes() {
  Image overlay(kWidth, kHeight, kLime);
  for (int i = 0; i < 400; ++i) overlay.FillRect(300 + i * 2, 400 + (i % 50), 4, 4, kRed);
  return overlay;
}

struct Frame {
  Image screen = Desktop();
  Image overlay = Strokes();
};
Frame& TheFrame() {
  static Frame frame;
  return frame;
}

class Folder {
 public:
  Folder() {
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() / ("vorneka-bench-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

class VectorSink final : public IByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
  std::vector<std::uint8_t> bytes;
};

// ---- The pass before the encoder ----------------------------------------------

// Composition and conversion of the whole frame, row by row into a buffer of
// one row, as the writers do it.
void ComposeAndConvert(benchmark::State& state) {
  Frame& frame = TheFrame();
  std::vector<std::uint8_t> row(std::size_t(kWidth) * 3);
  const Composition picture{frame.screen.View(), frame.overlay.View()};
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) ComposeRow24(picture, y, RowOrder::kRgb, row.data());
    benchmark::DoNotOptimize(row.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ComposeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole picture composed in place, as a capture that also fills the
// clipboard does before writing its file.
void ComposeWholePicture(benchmark::State& state) {
  Frame& frame = TheFrame();
  Image screen = frame.screen;
  for (auto _ : state) {
    ComposeInPlace({screen.View(), frame.overlay.View()});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ComposeWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- JPEG ----------------------------------------------------------------------

void BareJpegEncode(benchmark::State& state) {
  Frame& frame = TheFrame();
  std::vector<JSAMPLE> rgb(std::size_t(kWidth) * kHeight * 3);
  const Composition picture{frame.screen.View(), frame.overlay.View()};
  for (int y = 0; y < kHeight; ++y) ComposeRow24(picture, y, RowOrder::kRgb, rgb.data() + std::size_t(y) * kWidth * 3);
  std::vector<unsigned char> out(rgb.size() * 2);
  for (auto _ : state) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = out.data();
    unsigned long size = static_cast<unsigned long>(out.size());
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = rgb.data() + std::size_t(cinfo.next_scanline) * kWidth * 3;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BareJpegEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file-only capture: composition fused into the conversion, then the
// encoder, then a temporary file renamed over the previous capture.
void JpegCapture(benchmark::State& state) {
  Frame& frame = TheFrame();
  Folder folder;
  const std::u16string target = (folder / "capture.jpg").u16string();
  const auto path = folder / "capture.jpg";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);  // each capture has a new name (its time)
    state.ResumeTiming();
    SafeFileWriter().WriteNew([&](int) { return target; },
                              [&](IByteSink& file) { WriteJpeg({frame.screen.View(), frame.overlay.View()}, file); });
  }
}
BENCHMARK(JpegCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file-only capture's steps by hand, flushed (argument 1: the data
// before the name, then the folder after it) or not (0), so the two differ
// only in the flushes.
void JpegCaptureFlushed(benchmark::State& state) {
  Frame& frame = TheFrame();
  Folder folder;
  const std::u16string target = (folder / "capture.jpg").u16string();
  const auto path = folder / "capture.jpg";
  const bool flushed = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    const std::unique_ptr<NewFile> file = NewFile::Create(target);
    WriteJpeg({frame.screen.View(), frame.overlay.View()}, *file);
    if (flushed) file->Flush();
    file->Place(target, NewFile::Existing::Keep, flushed);
  }
}
BENCHMARK(JpegCaptureFlushed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into memory: the writer's own cost without the file system.
void JpegCaptureToMemory(benchmark::State& state) {
  Frame& frame = TheFrame();
  VectorSink sink;
  sink.bytes.reserve(std::size_t(kWidth) * kHeight * 3);
  for (auto _ : state) {
    sink.bytes.clear();
    WriteJpeg({frame.screen.View(), frame.overlay.View()}, sink);
  }
  state.counters["bytes"] = double(sink.bytes.size());
}
BENCHMARK(JpegCaptureToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- BMP -----------------------------------------------------------------------

void BareWrite(benchmark::State& state) {
  Frame& frame = TheFrame();
  VectorSink bmp;
  WriteBmp({frame.screen.View(), frame.overlay.View()}, bmp);
  Folder folder;
  const auto path = folder / "bare.bmp";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);  // a new file each time, as a capture makes
    state.ResumeTiming();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bmp.bytes.data()), std::streamsize(bmp.bytes.size()));
    out.close();
    if (!out) state.SkipWithError("write failed");
  }
}
BENCHMARK(BareWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BmpCapture(benchmark::State& state) {
  Frame& frame = TheFrame();
  Folder folder;
  const std::u16string target = (folder / "capture.bmp").u16string();
  const auto path = folder / "capture.bmp";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);  // each capture has a new name (its time)
    state.ResumeTiming();
    SafeFileWriter().WriteNew([&](int) { return target; },
                              [&](IByteSink& file) { WriteBmp({frame.screen.View(), frame.overlay.View()}, file); });
  }
}
BENCHMARK(BmpCapture)->Unit(benchmark::kMillisecond)->UseRealTime();


// The two halves of the BMP path: the writer into memory, and the finished
// bytes through the temporary file and the rename.
void BmpToMemory(benchmark::State& state) {
  Frame& frame = TheFrame();
  VectorSink sink;
  sink.bytes.reserve(std::size_t(kWidth) * kHeight * 3 + 100);
  for (auto _ : state) {
    sink.bytes.clear();
    WriteBmp({frame.screen.View(), frame.overlay.View()}, sink);
  }
}
BENCHMARK(BmpToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BytesThroughSafeWriter(benchmark::State& state) {
  Frame& frame = TheFrame();
  VectorSink bmp;
  WriteBmp({frame.screen.View(), frame.overlay.View()}, bmp);
  Folder folder;
  const std::u16string target = (folder / "capture.bmp").u16string();
  const auto path = folder / "capture.bmp";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    SafeFileWriter().WriteNew([&](int) { return target; },
                              [&](IByteSink& file) { file.Write(bmp.bytes.data(), bmp.bytes.size()); });
  }
}
BENCHMARK(BytesThroughSafeWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
}  // namespace vorneka

BENCHMARK_MAIN();
