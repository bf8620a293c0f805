// See DisplayScale.h.
#include "core/DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vorneka {

int ScaledLength(int length, int dpi) {
  const std::int64_t product = std::int64_t(length) * dpi;
  const std::int64_t half = kBaseDpi / 2;
  return int(product >= 0 ? (product + half) / kBaseDpi : -((-product + half) / kBaseDpi));
}

namespace {

// Catmull-Rom: cubic, passes through the samples, support [-2, 2].
double CatmullRom(double x) {
  x = std::fabs(x);
  if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
  if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
  return 0;
}

// For each target index along one axis, the source indices and weights
// (summing to 1) that make it. Taps beyond the edge repeat the edge pixel.
struct Taps {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Taps> AxisTaps(int from, int to) {
  const double ratio = double(to) / from;
  const double stretch = ratio < 1 ? 1 / ratio : 1;  // widen when shrinking
  const double radius = 2 * stretch;
  std::vector<Taps> axis(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) / ratio - 0.5;
    Taps& t = axis[std::size_t(i)];
    t.first = int(std::floor(centre - radius)) + 1;
    const int last = int(std::ceil(centre + radius)) - 1;
    double sum = 0;
    for (int s = t.first; s <= last; ++s) {
      const double w = CatmullRom((s - centre) / stretch);
      t.weights.push_back(w);
      sum += w;
    }
    for (double& w : t.weights) w /= sum;
  }
  return axis;
}

// Premultiplied channels a, r, g, b as doubles.
struct Sample {
  double a = 0, r = 0, g = 0, b = 0;
  void Add(const Sample& s, double w) {
    a += s.a * w;
    r += s.r * w;
    g += s.g * w;
    b += s.b * w;
  }
};

std::uint8_t Channel(double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

Image ScaledPicture(const Image& picture, int dpi) {
  if (dpi == kBaseDpi || picture.Empty()) return picture;
  const int sw = picture.Width(), sh = picture.Height();
  const int dw = std::max(1, ScaledLength(sw, dpi)), dh = std::max(1, ScaledLength(sh, dpi));
  const std::vector<Taps> across = AxisTaps(sw, dw), down = AxisTaps(sh, dh);

  // Across first: sh rows of dw samples.
  std::vector<Sample> rows(std::size_t(dw) * std::size_t(sh));
  for (int y = 0; y < sh; ++y) {
    const Pixel* source = picture.Row(y);
    for (int x = 0; x < dw; ++x) {
      const Taps& t = across[std::size_t(x)];
      Sample out;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const Pixel p = source[std::clamp(t.first + int(k), 0, sw - 1)];
        const double a = AlphaOf(p) / 255.0;
        out.Add({double(AlphaOf(p)), RedOf(p) * a, GreenOf(p) * a, BlueOf(p) * a}, t.weights[k]);
      }
      rows[std::size_t(y) * std::size_t(dw) + std::size_t(x)] = out;
    }
  }
  Image scaled = Image::Uninitialized(dw, dh);
  for (int y = 0; y < dh; ++y) {
    const Taps& t = down[std::size_t(y)];
    Pixel* target = scaled.Row(y);
    for (int x = 0; x < dw; ++x) {
      Sample s;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const int from = std::clamp(t.first + int(k), 0, sh - 1);
        s.Add(rows[std::size_t(from) * std::size_t(dw) + std::size_t(x)], t.weights[k]);
      }
      // The cubic's lobes may overshoot: alpha within 0..255 and each
      // colour within 0..alpha before the alpha is divided out again.
      const double a = std::clamp(s.a, 0.0, 255.0);
      if (a < 0.5) {
        target[x] = 0;
        continue;
      }
      const double unit = a / 255.0;
      const auto straight = [&](double c) { return Channel(std::clamp(c, 0.0, a) / unit); };
      target[x] = Argb(Channel(a), straight(s.r), straight(s.g), straight(s.b));
    }
  }
  return scaled;
}

}  // namespace vorneka
