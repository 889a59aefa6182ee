#include "simhost/suites/raster_channels.h"

#include <cstdlib>
#include <unordered_map>

#include "simhost/suites/blocks.h"
#include "simhost/suites/handles.h"

namespace simhost {
namespace {

// Splits whose arrays were freed take their channels with them.
void ForgetFreedSplits() {
  Host& host = Host::Current();
  std::map<void*, std::vector<std::unique_ptr<RasterImage>>>& splits = host.Service<ChannelRasters>().byArray;
  const Blocks& blocks = host.Service<Blocks>();
  for (auto it = splits.begin(); it != splits.end();)
    it = blocks.live.count(it->first) ? std::next(it) : splits.erase(it);
}

// The byte of the channel at `index` (colours first, alpha last) of pixel `p`.
uint8_t ChannelByte(const RasterImage& r, int32_t x, int32_t y, int index) {
  const size_t row = static_cast<size_t>(y) * static_cast<size_t>(r.RowBytes());
  if (r.bitsPerPixel == 1) return (r.pixels[row + static_cast<size_t>(x) / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
  const int channels = r.Channels();
  // Interleaved alpha comes first; the split hands it out last.
  const int stored = r.HasAlpha() ? (index == channels - 1 ? 0 : index + 1) : index;
  // A 16-bit channel gives its high byte.
  const int cb = r.ChannelBytes();
  return r.pixels[row + (static_cast<size_t>(x) * static_cast<size_t>(channels) + static_cast<size_t>(stored)) *
                            static_cast<size_t>(cb) + static_cast<size_t>(cb - 1)];
}

}  // namespace

RasterImage* ChannelRasterOf(AIArtHandle handle) {
  if (handle == nullptr) return nullptr;
  ForgetFreedSplits();
  for (auto& [array, channels] : Host::Current().Service<ChannelRasters>().byArray)
    for (std::unique_ptr<RasterImage>& c : channels)
      if (reinterpret_cast<AIArtHandle>(c.get()) == handle) return c.get();  // a channel raster's handle is its address
  return nullptr;
}

ASErr SplitChannels(AIArtHandle raster, AIArtHandle** channels, int32_t* count, int32_t) {
  const Art* a = LiveArtOf(raster, ArtKind::Raster);
  if (a == nullptr || channels == nullptr || count == nullptr) return kBadParameterCode;
  const RasterImage& r = a->raster();
  const int n = r.bitsPerPixel == 1 ? 1 : r.Channels();
  if (n <= 0) return kBadParameterCode;
  ForgetFreedSplits();
  std::vector<std::unique_ptr<RasterImage>> split;
  for (int k = 0; k < n; ++k) {
    auto c = std::make_unique<RasterImage>();
    c->width = r.width;
    c->height = r.height;
    c->colorSpace = 0;
    c->bitsPerPixel = 8;
    c->matrix = r.matrix;
    c->pixels.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    for (int32_t y = 0; y < r.height; ++y)
      for (int32_t x = 0; x < r.width; ++x)
        c->pixels[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)] =
            ChannelByte(r, x, y, k);
    split.push_back(std::move(c));
  }
  Blocks& blocks = Host::Current().Service<Blocks>();
  const size_t bytes = sizeof(AIArtHandle) * static_cast<size_t>(n);
  auto* array = static_cast<AIArtHandle*>(std::malloc(bytes));
  if (array == nullptr) return kOutOfMemoryCode;
  blocks.live[array] = bytes;
  ++blocks.allocated;
  for (int k = 0; k < n; ++k) array[k] = reinterpret_cast<AIArtHandle>(split[static_cast<size_t>(k)].get());  // a channel raster's handle is its address
  Host::Current().Service<ChannelRasters>().byArray[array] = std::move(split);
  *channels = array;
  *count = n;
  return kNoErr;
}

std::vector<std::vector<AIRealPoint>> TraceMaskOutlines(const std::vector<uint8_t>& mask, int32_t width,
                                                        int32_t height) {
  auto set = [&](int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < width && y < height && mask[static_cast<size_t>(y * width + x)] != 0;
  };
  // Boundary edges, each from a vertex to the next, clockwise on screen around a set pixel:
  // direction 0 right, 1 down, 2 left, 3 up. A vertex has two outgoing edges at a saddle.
  const int64_t vw = int64_t{width} + 1;
  std::unordered_multimap<int64_t, int> out;  // vertex -> direction
  static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x) {
      if (!set(x, y)) continue;
      if (!set(x, y - 1)) out.emplace(y * vw + x, 0);
      if (!set(x + 1, y)) out.emplace(y * vw + x + 1, 1);
      if (!set(x, y + 1)) out.emplace((y + 1) * vw + x + 1, 2);
      if (!set(x - 1, y)) out.emplace((y + 1) * vw + x, 3);
    }
  auto take = [&](int64_t vertex, int preferred, int* direction) {
    auto [first, last] = out.equal_range(vertex);
    auto chosen = last;
    for (auto it = first; it != last; ++it) {
      // At a saddle the right turn keeps to the same pixel.
      if (chosen == last || it->second == (preferred + 1) % 4) chosen = it;
    }
    if (chosen == last) return false;
    *direction = chosen->second;
    out.erase(chosen);
    return true;
  };
  std::vector<std::vector<AIRealPoint>> outlines;
  // Start from the top-left-most remaining edges in scan order, so outlines come out in a fixed order.
  for (int64_t y = 0; y <= height; ++y)
    for (int64_t x = 0; x <= width; ++x) {
      const int64_t start = y * vw + x;
      int direction = 0;
      while (take(start, 0, &direction)) {
        std::vector<AIRealPoint> corners;
        int64_t vertex = start;
        int previous = -1;
        const int first = direction;
        for (;;) {
          if (direction != previous)
            corners.push_back({static_cast<double>(vertex % vw), static_cast<double>(vertex / vw)});
          previous = direction;
          vertex += kDx[direction] + kDy[direction] * vw;
          if (vertex == start) break;
          if (!take(vertex, direction, &direction)) break;
        }
        // The start lies on a straight run when the last edge keeps the first one's direction.
        if (previous == first && corners.size() > 1) corners.erase(corners.begin());
        outlines.push_back(std::move(corners));
      }
    }
  return outlines;
}

ASErr TraceRasterOutline(AIArtHandle raster, const AIRasterTraceParams* params, const AIRasterTraceProcs* procs) {
  const Art* a = LiveArtOf(raster, ArtKind::Raster);
  if (a == nullptr || params == nullptr || procs == nullptr || a->raster().bitsPerPixel != 1) return kBadParameterCode;
  RasterTraceHooks& hooks = Host::Current().Service<RasterTraceHooks>();
  if (++hooks.calls == hooks.failCall) return hooks.code;
  const RasterImage& r = a->raster();
  std::vector<uint8_t> mask(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
  for (int32_t y = 0; y < r.height; ++y)
    for (int32_t x = 0; x < r.width; ++x)
      mask[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)] = ChannelByte(r, x, y, 0);
  for (const std::vector<AIRealPoint>& outline : TraceMaskOutlines(mask, r.width, r.height)) {
    if (procs->beginPath != nullptr)
      if (ASErr code = procs->beginPath(nullptr, 0)) return code;
    for (const AIRealPoint& p : outline)
      if (procs->segment != nullptr)
        if (ASErr code = procs->segment(nullptr, p, p, p)) return code;
    if (procs->endPath != nullptr)
      if (ASErr code = procs->endPath(nullptr)) return code;
  }
  return kNoErr;
}

}  // namespace simhost
