#include "prepress/legacy/bleed_band.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/log.h"

namespace pexa {
namespace {

constexpr int kDx4[4] = {1, -1, 0, 0}, kDy4[4] = {0, 0, 1, -1};
constexpr int kDx8[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy8[8] = {0, 0, 1, -1, 1, -1, 1, -1};

size_t Count(int32_t width, int32_t height) { return static_cast<size_t>(width) * static_cast<size_t>(height); }

// The smallest s with s >= sqrt(v) - 1/2: the distance between two pixel centres v apart
// (squared), less the half pixel between the inside pixel's centre and the cut line, rounded up.
int64_t StepsBeyondCut(int64_t v) {
  int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while ((2 * s + 1) * (2 * s + 1) < 4 * v) ++s;
  while (s > 0 && (2 * s - 1) * (2 * s - 1) >= 4 * v) --s;
  return s;
}

// The squared distances of one row to its nearest zero of f (f holds squared column distances):
// the lower envelope of parabolas, as in Felzenszwalb and Huttenlocher's transform.
void RowTransform(const std::vector<double>& f, std::vector<double>& d, std::vector<int32_t>& v, std::vector<double>& z) {
  const int32_t n = static_cast<int32_t>(f.size());
  constexpr double kInf = std::numeric_limits<double>::infinity();
  int32_t k = 0;
  v[0] = 0;
  z[0] = -kInf;
  z[1] = kInf;
  for (int32_t q = 1; q < n; ++q) {
    double s;
    for (;;) {
      const int32_t p = v[static_cast<size_t>(k)];
      s = ((f[static_cast<size_t>(q)] + double(q) * q) - (f[static_cast<size_t>(p)] + double(p) * p)) / (2.0 * (q - p));
      if (s > z[static_cast<size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<size_t>(k)]) {  // k == 0 and the new parabola lies below everywhere
      v[0] = q;
      z[0] = -kInf;
      z[1] = kInf;
      continue;
    }
    ++k;
    v[static_cast<size_t>(k)] = q;
    z[static_cast<size_t>(k)] = s;
    z[static_cast<size_t>(k) + 1] = kInf;
  }
  k = 0;
  for (int32_t q = 0; q < n; ++q) {
    while (z[static_cast<size_t>(k) + 1] < q) ++k;
    const int32_t p = v[static_cast<size_t>(k)];
    d[static_cast<size_t>(q)] = double(q - p) * (q - p) + f[static_cast<size_t>(p)];
  }
}

}  // namespace

bool ReadCutMask(const std::vector<RasterPlane>& mask, int32_t width, int32_t height, std::vector<uint8_t>& bits,
                 int64_t* insideCount) {
  *insideCount = 0;
  if (mask.empty() || width <= 0 || height <= 0) {
    bits.clear();
    return false;
  }
  const size_t p = Count(width, height);
  bits.assign(p, 0);
  const RasterPlane* plane = mask.size() >= 2 ? &mask.back() : &mask.front();
  if (plane->pixels.size() < p) plane = &mask.front();
  if (plane->pixels.size() < p) return false;
  for (size_t i = 0; i < p; ++i)
    if (plane->pixels[i] >= kMaskInsideLevel) {
      bits[i] = 1;
      ++*insideCount;
    }
  return *insideCount > 0 && static_cast<size_t>(*insideCount) < p;
}

void ComputeInsideDistance(const std::vector<uint8_t>& bits, int32_t width, int32_t height,
                           std::vector<int32_t>& distance) {
  const size_t p = Count(width, height);
  distance.assign(p, -1);
  std::vector<int32_t> queue;
  queue.reserve(p / 4 + 1);
  auto inMask = [&](int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<size_t>(y * width + x)] != 0;
  };
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (!inMask(x, y)) continue;
      bool edge = false;
      for (int k = 0; k < 4 && !edge; ++k) edge = !inMask(int64_t{x} + kDx4[k], int64_t{y} + kDy4[k]);
      if (edge) {
        const int32_t i = y * width + x;
        distance[static_cast<size_t>(i)] = 0;
        queue.push_back(i);
      }
    }
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t i = queue[head];
    const int32_t x = i % width, y = i / width;
    for (int k = 0; k < 4; ++k) {
      const int64_t nx = int64_t{x} + kDx4[k], ny = int64_t{y} + kDy4[k];
      if (!inMask(nx, ny)) continue;
      const size_t n = static_cast<size_t>(ny * width + nx);
      if (distance[n] != -1) continue;
      distance[n] = distance[static_cast<size_t>(i)] + 1;
      queue.push_back(static_cast<int32_t>(n));
    }
  }
}

void ComputeOutsideDistance(const std::vector<uint8_t>& bits, int32_t width, int32_t height, int32_t bleedPx,
                            std::vector<int32_t>& distance) {
  const size_t p = Count(width, height);
  distance.assign(p, -1);
  if (p == 0) return;
  // Column distances to the nearest inside pixel, capped past the band so that they stay small.
  const int32_t cap = bleedPx + 1;
  std::vector<int32_t> column(p, cap);
  for (int32_t x = 0; x < width; ++x) {
    int32_t run = cap;
    for (int32_t y = 0; y < height; ++y) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      run = bits[i] ? 0 : std::min(cap, run + 1);
      column[i] = run;
    }
    run = cap;
    for (int32_t y = height - 1; y >= 0; --y) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      run = bits[i] ? 0 : std::min(cap, run + 1);
      column[i] = std::min(column[i], run);
    }
  }
  std::vector<double> f(static_cast<size_t>(width)), d(static_cast<size_t>(width)), z(static_cast<size_t>(width) + 1);
  std::vector<int32_t> v(static_cast<size_t>(width));
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      const double g = column[row + static_cast<size_t>(x)];
      f[static_cast<size_t>(x)] = g * g;
    }
    RowTransform(f, d, v, z);
    for (int32_t x = 0; x < width; ++x) {
      if (bits[row + static_cast<size_t>(x)]) continue;
      const int64_t steps = StepsBeyondCut(static_cast<int64_t>(d[static_cast<size_t>(x)]));
      if (steps >= 1 && steps <= bleedPx) distance[row + static_cast<size_t>(x)] = static_cast<int32_t>(steps);
    }
  }
}

uint8_t UnitToByte(double x) {
  if (!(x > 0)) return 0;
  if (x >= 1) return 255;
  return static_cast<uint8_t>(x * 255 + 0.5);
}

bool SourcePixelColour(const std::vector<RasterPlane>& source, bool rgb, int64_t index, uint32_t* colour) {
  if (index < 0) return false;
  const size_t i = static_cast<size_t>(index);
  uint8_t c, m, y, k;
  if (rgb) {
    if (source.size() < 3) return false;
    for (size_t n = 0; n < 3; ++n)
      if (source[n].pixels.size() <= i) return false;
    const double r = source[0].pixels[i] / 255.0, g = source[1].pixels[i] / 255.0, b = source[2].pixels[i] / 255.0;
    const double kk = 1 - std::max({r, g, b});
    const double dd = 1 - kk;
    double cc = 0, mm = 0, yy = 0;
    if (dd > 0.0001) {
      cc = (1 - r - kk) / dd;
      mm = (1 - g - kk) / dd;
      yy = (1 - b - kk) / dd;
    }
    c = UnitToByte(cc);
    m = UnitToByte(mm);
    y = UnitToByte(yy);
    k = UnitToByte(kk);
  } else {
    if (source.size() < 4) return false;
    for (size_t n = 0; n < 4; ++n)
      if (source[n].pixels.size() <= i) return false;
    int coverage = 255;
    if (source.size() >= 5 && source.back().pixels.size() > i) coverage = source.back().pixels[i];
    if (coverage < kMinSourceAlpha) return false;
    c = source[0].pixels[i];
    m = source[1].pixels[i];
    y = source[2].pixels[i];
    k = source[3].pixels[i];
  }
  if (int{c} + m + y + k < kBlankInkSum) return false;
  *colour = uint32_t{c} << 24 | uint32_t{m} << 16 | uint32_t{y} << 8 | k;
  return true;
}

void SpreadSourceColours(const std::vector<RasterPlane>& source, bool rgb, const std::vector<uint8_t>& bits,
                         const std::vector<int32_t>& inside, int32_t width, int32_t height, int32_t innerPx,
                         int32_t maxColorDist, BandColours& out) {
  const size_t p = Count(width, height);
  out.colour.assign(p, 0);
  out.distance.assign(p, -1);
  out.seeds = 0;
  std::vector<int32_t> queue;
  queue.reserve(p / 4 + 1);
  for (size_t i = 0; i < p; ++i) {
    if (!bits[i] || inside[i] < innerPx) continue;
    uint32_t colour = 0;
    if (!SourcePixelColour(source, rgb, static_cast<int64_t>(i), &colour)) continue;
    out.colour[i] = colour;
    out.distance[i] = 0;
    queue.push_back(static_cast<int32_t>(i));
    ++out.seeds;
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t i = queue[head];
    const int32_t current = out.distance[static_cast<size_t>(i)];
    if (current >= maxColorDist) continue;
    const int32_t x = i % width, y = i / width;
    for (int k = 0; k < 8; ++k) {
      const int64_t nx = int64_t{x} + kDx8[k], ny = int64_t{y} + kDy8[k];
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const size_t n = static_cast<size_t>(ny * width + nx);
      if (out.distance[n] != -1) continue;
      out.colour[n] = out.colour[static_cast<size_t>(i)];
      out.distance[n] = current + 1;
      queue.push_back(static_cast<int32_t>(n));
    }
  }
}

int32_t QuantiseColourKey(uint32_t colour, int32_t shift) {
  uint32_t key = 0;
  for (int byte = 3; byte >= 0; --byte) key |= (((colour >> (8 * byte)) & 0xFF) >> shift) << (8 * byte);
  return static_cast<int32_t>(key);
}

void BuildColourBuckets(const std::vector<uint8_t>& bits, const std::vector<int32_t>& outside, const BandColours& colours,
                        int32_t bleedPx, int32_t maxColorDist, int32_t width, int32_t height, BleedRequest& request,
                        ColourBucketMap& buckets, int64_t* bandPixels) {
  buckets.clear();
  *bandPixels = 0;
  const size_t p = Count(width, height);
  std::vector<int32_t> band;
  band.reserve(p / 16 + 1);
  for (size_t i = 0; i < p; ++i) {
    if (bits[i] || outside[i] < 1 || outside[i] > bleedPx) continue;
    if (colours.distance[i] < 0 || colours.distance[i] > maxColorDist) continue;
    band.push_back(static_cast<int32_t>(i));
  }
  *bandPixels = static_cast<int64_t>(band.size());
  if (band.empty()) return;
  int32_t shift = std::clamp(request.bucketShift, 0, 7);
  for (int32_t i : band) {
    const uint32_t colour = colours.colour[static_cast<size_t>(i)];
    ColourBucket& b = buckets[QuantiseColourKey(colour, shift)];
    const int32_t x = i % width, y = i / width;
    if (b.pixels.empty()) {
      b.minX = b.maxX = x;
      b.minY = b.maxY = y;
    }
    b.pixels.push_back(i);
    b.sumC += colour >> 24;
    b.sumM += (colour >> 16) & 0xFF;
    b.sumY += (colour >> 8) & 0xFF;
    b.sumK += colour & 0xFF;
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
  }
  while (shift < 7 && buckets.size() > static_cast<size_t>(request.maxBuckets)) {
    ++shift;
    ColourBucketMap merged;
    for (auto& [key, old] : buckets) {
      if (old.pixels.empty()) continue;
      const uint64_t n = old.pixels.size();
      const uint32_t average = static_cast<uint32_t>(old.sumC / n) << 24 | static_cast<uint32_t>(old.sumM / n) << 16 |
                               static_cast<uint32_t>(old.sumY / n) << 8 | static_cast<uint32_t>(old.sumK / n);
      ColourBucket& target = merged[QuantiseColourKey(average, shift)];
      if (target.pixels.empty()) {
        target.sumC = old.sumC;
        target.sumM = old.sumM;
        target.sumY = old.sumY;
        target.sumK = old.sumK;
        target.minX = old.minX;
        target.minY = old.minY;
        target.maxX = old.maxX;
        target.maxY = old.maxY;
        target.pixels = std::move(old.pixels);
        continue;
      }
      target.sumC += old.sumC;
      target.sumM += old.sumM;
      target.sumY += old.sumY;
      target.sumK += old.sumK;
      target.minX = std::min(target.minX, old.minX);
      target.minY = std::min(target.minY, old.minY);
      target.maxX = std::max(target.maxX, old.maxX);
      target.maxY = std::max(target.maxY, old.maxY);
      target.pixels.insert(target.pixels.end(), old.pixels.begin(), old.pixels.end());
    }
    buckets = std::move(merged);
  }
  request.bucketShift = shift;
}

void LogBleedDiagnostics(const BleedDiagnosticsInput& in) {
  const std::vector<uint8_t>& bits = *in.bits;
  const size_t p = bits.size();
  int64_t distInsideMax = 0, edge = 0, edgeColored = 0, bandCells = 0, bandColored = 0, bandColorDistMax = 0,
          colorNoColor = 0, colorTooFar = 0, maskLow = 0, maskHigh = 0;
  for (size_t i = 0; i < p; ++i) {
    const int32_t colourDistance = in.colours->distance[i];
    const bool coloured = colourDistance >= 0;
    if (bits[i]) {
      const int32_t d = (*in.inside)[i];
      distInsideMax = std::max<int64_t>(distInsideMax, d);
      if (d == 0) {
        ++edge;
        edgeColored += coloured;
      }
      continue;
    }
    const int32_t o = (*in.outside)[i];
    if (o < 1 || o > in.bleedPx) continue;
    ++bandCells;
    if (!coloured) {
      ++colorNoColor;
    } else if (colourDistance > in.maxColorDist) {
      ++colorTooFar;
    } else {
      ++bandColored;
      bandColorDistMax = std::max<int64_t>(bandColorDistMax, colourDistance);
    }
  }
  const std::vector<RasterPlane>& mask = *in.mask;
  if (!mask.empty()) {
    const RasterPlane& plane = mask.size() >= 2 ? mask.back() : mask.front();
    if (plane.pixels.size() >= p)
      for (size_t i = 0; i < p; ++i) (plane.pixels[i] >= kMaskInsideLevel ? maskHigh : maskLow) += 1;
  }
  auto n = [](int64_t v) { return std::to_string(v); };
  const std::string line = "bleed diag P=" + n(static_cast<int64_t>(p)) + " inside=" + n(in.insideCount) +
                           " distInsideMax=" + n(distInsideMax) + " edge=" + n(edge) + " edgeColored=" + n(edgeColored) +
                           " bleedPx=" + n(in.bleedPx) + " innerPx=" + n(in.innerPx) + " maxColorDist=" +
                           n(in.maxColorDist) + " srcPx=" + n(in.colours->seeds) + " bandCells=" + n(bandCells) +
                           " bandColored=" + n(bandColored) + " bandColorDistMax=" + n(bandColorDistMax) +
                           " colorNoColor=" + n(colorNoColor) + " colorTooFar=" + n(colorTooFar) +
                           " outPx=" + n(in.bandPixels) + " buckets=" + n(static_cast<int64_t>(in.buckets)) +
                           " maskLow=" + n(maskLow) + " maskHigh=" + n(maskHigh);
  (void)WriteLogLine(line.c_str());
}

}  // namespace pexa
