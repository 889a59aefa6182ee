/*
 * Turns colour buckets into filled artwork in the bleed layer. For each bucket, TraceBucket draws
 * its pixels into a temporary raster and has the host trace it, the callbacks collecting outlines
 * through gTraceOutput. WriteMember then maps each outline from pixels to artwork points and adds
 * it to the bucket's compound path. TraceBucketsToPaths makes the bleed layer current first,
 * because new art is placed through the current layer, and gives the user's layer back at the end.
 * If no path comes out, the group is removed, along with the layer if this run made it.
 */
#include "prepress/legacy/bleed_trace.h"

#include <string>

#include "artwork/art/path_style.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "prepress/legacy/legacy_layers.h"

namespace pexa {
namespace {

using TracedPath = std::vector<AIPathSegment>;

// The host calls the trace callbacks without user data of ours, so they reach the list of the
// tracing call in progress through this pointer; it is set only for the length of that call.
std::vector<TracedPath>* gTraceOutput = nullptr;

ASErr OnTraceBeginPath(void*, int32_t) {
  gTraceOutput->emplace_back();
  return kNoErr;
}
// The host passes in, anchor, out, while the segment stores the anchor first. A segment that
// arrives before any begin call opens a path of its own.
ASErr OnTraceSegment(void*, AIRealPoint in, AIRealPoint anchor, AIRealPoint out) {
  if (gTraceOutput->empty()) gTraceOutput->emplace_back();
  gTraceOutput->back().push_back(AIPathSegment{anchor, in, out, 0});
  return kNoErr;
}
// Nothing to do here: WriteMember closes the path when it writes it.
ASErr OnTraceEndPath(void*) { return kNoErr; }

constexpr AIRasterTraceParams kBleedTraceParams{1, -0.5, 2.0, 0.5};
constexpr AIRasterTraceProcs kBleedTraceProcs{OnTraceBeginPath, OnTraceSegment, OnTraceEndPath};

// Clears the pointer on each way out of the trace. It resets to null, not to a former list, so
// scopes must not be nested; copying is barred because a copy's destructor would clear the pointer
// too early.
class TraceOutputScope {
 public:
  explicit TraceOutputScope(std::vector<TracedPath>* list) { gTraceOutput = list; }
  ~TraceOutputScope() { gTraceOutput = nullptr; }
  TraceOutputScope(const TraceOutputScope&) = delete;
  TraceOutputScope& operator=(const TraceOutputScope&) = delete;
};

// The bucket's outlines, or false when it could not be rastered or traced.
bool TraceBucket(const BleedSuites& s, const ColourBucket& bucket, int32_t width, const BucketFrame& frame,
                 std::vector<TracedPath>& paths) {
  // Both box edges are inclusive, hence the + 1: columns 10 to 14 are 5 wide.
  const int32_t bw = bucket.maxX - bucket.minX + 1, bh = bucket.maxY - bucket.minY + 1;
  // One byte a pixel in the tile, 255 for a pixel of the bucket.
  std::vector<uint8_t> bitmap(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
  for (int32_t i : bucket.pixels) {
    // Pixels are row-major indexes into the full raster. With width 100, index 1234 is column 34,
    // row 12; in a box from (30, 10) that is (4, 2), and with bw 5 it lands in byte 14.
    const int32_t x = i % width - bucket.minX, y = i / width - bucket.minY;
    bitmap[static_cast<size_t>(y) * static_cast<size_t>(bw) + static_cast<size_t>(x)] = 255;
  }
  AIArtHandle raster = nullptr;
  if (HostCall(s.art, &AIArtSuite::NewArt, int16_t{kAIRasterArt}, int16_t{kPlaceAboveAll}, AIArtHandle{nullptr},
               &raster) != kNoErr ||
      raster == nullptr)
    return false;
  // A row of one-bit pixels takes bw / 8 + 1 bytes: 1 byte for a width of 5, 3 bytes for 16.
  const AIRasterRecord record{2, {0, 0, bw, bh}, bw / 8 + 1, kGrayColorSpace, 1, -1};
  bool traced = false;
  if (HostCall(s.raster, &AIRasterSuite::SetRasterInfo, raster, &record) == kNoErr) {
    // The negative scale flips y, since bitmap rows run downward and artwork y runs upward.
    const AIRealMatrix matrix{frame.scale, 0, 0, -frame.scale, frame.x0, frame.y0};
    // A raster that keeps another matrix or fewer pixels traces to what it holds.
    (void)HostCall(s.raster, &AIRasterSuite::SetRasterMatrix, raster, &matrix);
    // The slice takes height before width, the reverse of the bounds in the record above. The tile
    // is described with one byte a pixel, so its row length is bw and not the row length of the
    // raster.
    const AISlice slice{0, 0, bh, bw, 0, 1};
    AITile tile{};
    tile.data = bitmap.data();
    tile.rowBytes = bw;
    tile.colBytes = 1;
    tile.planeBytes = 0;
    tile.bounds = slice;
    (void)HostCall(s.raster, &AIRasterSuite::SetRasterTile, raster, &slice, &tile, &slice);
    // Ends with this block, so the list is reachable by the callbacks only around the trace call.
    TraceOutputScope scope(&paths);
    traced = HostCall(s.raster, &AIRasterSuite::TraceRasterOutline, raster, &kBleedTraceParams, &kBleedTraceProcs) ==
             kNoErr;
  }
  // The bucket raster was made only to be traced.
  (void)HostCall(s.art, &AIArtSuite::DisposeArt, raster);
  // A failed trace may already have delivered some outlines; they are dropped so the caller gets
  // all or none.
  if (!traced) paths.clear();
  return traced;
}

// The sums hold components of 0 to 255, so dividing by pixel count times 255 gives an average of 0
// to 1: 4 pixels with sumC 510 give 510 / 1020 = 0.5. The bucket must not be empty, which the
// caller checks.
AIPathStyle BucketStyle(const ColourBucket& b) {
  const double n = static_cast<double>(b.pixels.size()) * 255.0;
  AIPathStyle style;
  ResetPathStyle(style);
  style.fillPaint = 1;
  style.fill.color.kind = kFourColor;
  style.fill.color.c.f = {static_cast<double>(b.sumC) / n, static_cast<double>(b.sumM) / n,
                          static_cast<double>(b.sumY) / n, static_cast<double>(b.sumK) / n};
  style.fill.overprint = 0;
  style.strokePaint = 0;
  style.evenodd = 1;
  return style;
}

// One member of the bucket's compound path; false (the path gone again) when the host refused it.
bool WriteMember(const BleedSuites& s, AIArtHandle compound, const TracedPath& traced, const BucketFrame& frame,
                 const AIPathStyle& style) {
  std::vector<AIPathSegment> segments(traced.size());
  // Anchors and handles go through the same mapping, so curves keep their shape. With scale 0.24
  // and origin (100, 200), traced point (10, 5) becomes (102.4, 198.8).
  auto map = [&](AIRealPoint p) { return AIRealPoint{p.h * frame.scale + frame.x0, frame.y0 - p.v * frame.scale}; };
  for (size_t i = 0; i < traced.size(); ++i)
    segments[i] = {map(traced[i].p), map(traced[i].in), map(traced[i].out), traced[i].corner};
  AIArtHandle path = nullptr;
  if (HostCall(s.art, &AIArtSuite::NewArt, int16_t{kAIPathArt}, int16_t{kPlaceInsideOnTop}, compound, &path) != kNoErr ||
      path == nullptr)
    return false;
  // The narrowing loses nothing, because the caller skips outlines of more than
  // kMaxTracedSegments.
  const uint16_t count = static_cast<uint16_t>(segments.size());
  // The count is set first so the path has room for the segments written next.
  bool written = HostCall(s.path, &AIPathSuite::SetPathSegmentCount, path, count) == kNoErr &&
                 HostCall(s.path, &AIPathSuite::SetPathSegments, path, uint16_t{0}, count, segments.data()) == kNoErr;
  if (written) {
    (void)HostCall(s.path, &AIPathSuite::SetPathClosed, path, ASBoolean{1});  // the fill closes it anyway
    written = HostCall(s.style, &AIPathStyleSuite::SetPathStyle, path, &style, int32_t{0}, int32_t{0}) == kNoErr;
  }
  // A refused path would stay in the group empty or unfilled.
  if (!written) (void)HostCall(s.art, &AIArtSuite::DisposeArt, path);
  return written;
}

// A query that fails is treated like an empty compound path.
bool HasChild(const BleedSuites& s, AIArtHandle art) {
  AIArtHandle child = nullptr;
  return HostCall(s.art, &AIArtSuite::GetArtFirstChild, art, &child) == kNoErr && child != nullptr;
}

}  // namespace

ASErr FindOrCreateBleedLayer(const BleedSuites& s, AILayerHandle* layer, bool* created) {
  *created = false;
  *layer = FindTopLevelLayer(s.layer, kBleedLayerTitle);
  // A layer found by title leaves created false, so a failed run will not delete it.
  if (*layer != nullptr) return kNoErr;
  AILayerHandle current = nullptr;
  // Not knowing the current layer is no error; the new layer then goes to the bottom of the stack.
  if (HostCall(s.layer, &AILayerSuite::GetCurrentLayer, &current) != kNoErr) current = nullptr;
  const ASErr code = current != nullptr ? InsertTitledLayer(s.layer, current, kPlaceBelow, kBleedLayerTitle, layer)
                                        : InsertTitledLayer(s.layer, nullptr, kPlaceBelowAll, kBleedLayerTitle, layer);
  *created = code == kNoErr;
  return code;
}

BucketFrame BucketFrameOf(const HostRect& area, double ppi, int32_t minX, int32_t minY) {
  // Points per pixel: 72 / 300 = 0.24, so a bucket starting at column 50 begins 12 pt right of the
  // area's left edge.
  const double scale = 72 / ppi;
  return {scale, area.left + minX * scale, area.top - minY * scale};
}

ASErr TraceBucketsToPaths(const BleedSuites& s, const ColourBucketMap& buckets, const HostRect& area, int32_t width,
                          double ppi, const BleedRequest& request, BleedTraceResult& result) {
  result = {};
  if (buckets.empty()) return kNoErr;
  // Remembered so the user's current layer can be set back after the work.
  AILayerHandle former = nullptr;
  if (HostCall(s.layer, &AILayerSuite::GetCurrentLayer, &former) != kNoErr) former = nullptr;
  AILayerHandle layer = nullptr;
  bool created = false;
  if (const ASErr code = FindOrCreateBleedLayer(s, &layer, &created)) return code;
  // A layer this run made and could not use would be left empty: it goes again.
  auto drop = [&](ASErr code) {
    // The user's layer becomes current again before the new one is deleted, so the deleted layer
    // is not the current one if a former layer is known.
    if (former != nullptr) (void)HostCall(s.layer, &AILayerSuite::SetCurrentLayer, former);
    if (created) (void)HostCall(s.layer, &AILayerSuite::DeleteLayer, layer);
    return code;
  };
  if (const ASErr code = HostCall(s.layer, &AILayerSuite::SetCurrentLayer, layer)) return drop(code);
  AIArtHandle group = nullptr;
  const ASErr made = HostCall(s.art, &AIArtSuite::NewArt, int16_t{kAIGroupArt}, int16_t{kPlaceAboveAll},
                              AIArtHandle{nullptr}, &group);
  if (made != kNoErr || group == nullptr) return drop(made != kNoErr ? made : kCantCode);
  try {
    HostString name(kBleedLayerTitle);
    (void)HostCall(s.art, &AIArtSuite::SetArtName, group, name.get());  // an unnamed group still holds the bleed
  } catch (const std::exception&) {
  }

  for (const auto& [key, bucket] : buckets) {
    // An empty bucket has no box to rasterise and would make BucketStyle divide by zero.
    if (bucket.pixels.empty()) continue;
    const BucketFrame frame = BucketFrameOf(area, ppi, bucket.minX, bucket.minY);
    std::vector<TracedPath> traced;
    if (!TraceBucket(s, bucket, width, frame, traced)) {
      ++result.skippedBuckets;
      continue;
    }
    const AIPathStyle style = BucketStyle(bucket);
    // Made only when the first usable outline turns up, so a bucket without one leaves no empty
    // compound path.
    AIArtHandle compound = nullptr;
    for (const TracedPath& outline : traced) {
      // The limit counts members over all buckets and is tested before each outline. With maxPaths
      // 2, a third outline sets truncated, while exactly two do not.
      if (result.bleedPaths >= request.maxPaths) {
        result.truncated = true;
        break;
      }
      if (outline.size() < 3 || outline.size() > static_cast<size_t>(kMaxTracedSegments)) {
        ++result.skippedOutlines;
        continue;
      }
      // After a refusal compound stays null, so the bucket's next outline tries to make it again.
      if (compound == nullptr &&
          (HostCall(s.art, &AIArtSuite::NewArt, int16_t{kAICompoundPathArt}, int16_t{kPlaceInsideOnTop}, group,
                    &compound) != kNoErr ||
           compound == nullptr)) {
        compound = nullptr;
        ++result.skippedOutlines;
        continue;
      }
      if (WriteMember(s, compound, outline, frame, style)) ++result.bleedPaths;
      else ++result.skippedOutlines;
    }
    // Runs before the truncation check, so a compound path whose members were all refused goes
    // even when the limit ends the loop.
    if (compound != nullptr && !HasChild(s, compound)) (void)HostCall(s.art, &AIArtSuite::DisposeArt, compound);
    if (result.truncated) break;
  }
  // Still answers kNoErr; Run sees the zero count and reports the failure.
  if (result.bleedPaths == 0) {
    (void)HostCall(s.art, &AIArtSuite::DisposeArt, group);
    drop(kNoErr);
  } else if (former != nullptr) {
    (void)HostCall(s.layer, &AILayerSuite::SetCurrentLayer, former);
  }
  (void)WriteLogLine(("bleed paths=" + std::to_string(result.bleedPaths) + " skippedOutlines=" +
                      std::to_string(result.skippedOutlines) + " skippedBuckets=" +
                      std::to_string(result.skippedBuckets) + " truncated=" + (result.truncated ? "1" : "0"))
                         .c_str());
  return kNoErr;
}

}  // namespace pexa
