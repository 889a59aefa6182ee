/*
 * Runs the older bleed selector from script message to finished paths. HandleBleedSelector reads
 * the payload, RunBleed acquires the suites and turns exceptions into codes, and Run does the work
 * in a fixed order. Run first rasterises the selection with its cut lines hidden, then painted
 * copies of those lines as a mask over the same area and ppi. Both rasters therefore share one
 * pixel grid, on which distances, spread colours and colour buckets are computed before the
 * buckets are traced. A refusal that has its own message mostly returns kNoErr with success still
 * false, while a failed host call returns its code.
 */
#include "prepress/legacy/bleed_selector.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "artwork/selection/top_level_selection.h"
#include "core/dispatch/older_payload.h"
#include "core/dispatch/script_message_input.h"
#include "core/json/json_parser.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_holder.h"
#include "prepress/legacy/bleed_band.h"
#include "prepress/legacy/bleed_cut_lines.h"
#include "prepress/legacy/bleed_trace.h"
#include "prepress/legacy/legacy_numbers.h"
#include "prepress/services.h"

namespace pexa {
namespace {

// RunBleed presets this text, so it is what the caller sees when a suite or host call fails
// without a message of its own.
constexpr char kUnableText[] = "Unable to generate bleed";
// Past this at 72 ppi the per-pixel arrays would grow without bound.
constexpr double kMaxAreaPixelsAt72 = 64000000;

// The suites of a run, given back in reverse order of acquisition.
class BleedSuiteSet {
 public:
  // The first failure skips the remaining calls and is returned; the suites already held stay in
  // their members until the set is destroyed.
  ASErr Acquire(SPBasicSuite* basic) {
    ASErr code = AcquireHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &art_);
    if (!code) code = AcquireHeldSuite(basic, kAIPathSuite, kAIPathSuiteVersion12, &path_);
    if (!code) code = AcquireHeldSuite(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, &style_);
    if (!code) code = AcquireHeldSuite(basic, kAICustomColorSuite, kAICustomColorSuiteVersion, &custom_);
    if (!code) code = AcquireHeldSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching_);
    if (!code) code = AcquireHeldSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory_);
    if (!code) code = AcquireHeldSuite(basic, kAIArtSetSuite, kAIArtSetSuiteVersion, &artSet_);
    if (!code) code = AcquireHeldSuite(basic, kAIRasterizeSuite, kAIRasterizeSuiteVersion11, &rasterize_);
    if (!code) code = AcquireHeldSuite(basic, kAIRasterSuite, kAIRasterSuiteVersion, &raster_);
    if (!code) code = AcquireHeldSuite(basic, kAILayerSuite, kAILayerSuiteVersion, &layer_);
    if (!code) code = AcquireHeldSuite(basic, kSPBlocksSuite, kSPBlocksSuiteVersion, &blocks_);
    return code;
  }
  // Copies bare table pointers out of the holders, so the result must not be used after this set
  // is gone.
  BleedSuites Tables() const {
    BleedSuites s;
    s.art = art_.As<AIArtSuite>();
    s.path = path_.As<AIPathSuite>();
    s.style = style_.As<AIPathStyleSuite>();
    s.customColor = custom_.As<AICustomColorSuite>();
    s.matching = matching_.As<AIMatchingArtSuite>();
    s.memory = memory_.As<AIMdMemorySuite>();
    s.artSet = artSet_.As<AIArtSetSuite>();
    s.rasterize = rasterize_.As<AIRasterizeSuite>();
    s.raster = raster_.As<AIRasterSuite>();
    s.layer = layer_.As<AILayerSuite>();
    s.blocks = blocks_.As<SPBlocksSuite>();
    return s;
  }

 private:
  // Members are destroyed in reverse order of declaration, so this order must stay the same as the
  // order in Acquire.
  ArtSuiteHolder art_;
  PathSuiteHolder path_;
  PathStyleSuiteHolder style_;
  SuiteHolder custom_, matching_, memory_, artSet_;
  RasterizeSuiteHolder rasterize_;
  SuiteHolder raster_, layer_, blocks_;
};

// What a run made for reading, given back on every way out.
struct BleedCleanup {
  // Held by reference: the suites must outlive this object, because the destructor calls through
  // them.
  const BleedSuites& s;
  std::vector<CutArtVisibility> hidden;
  AIArtSet source = nullptr;
  AIArtSet mask = nullptr;
  std::vector<AIArtHandle> maskCopies;
  ~BleedCleanup() {
    // Nothing is left to report to: each step is tried once.
    if (!hidden.empty()) RestoreCutArtVisibility(s, hidden);
    // The sets go before the copies, so no art is disposed while the mask set still lists it.
    if (mask != nullptr) (void)HostCall(s.artSet, &AIArtSetSuite::DisposeArtSet, &mask);
    if (source != nullptr) (void)HostCall(s.artSet, &AIArtSetSuite::DisposeArtSet, &source);
    for (AIArtHandle copy : maskCopies) (void)HostCall(s.art, &AIArtSuite::DisposeArt, copy);
  }
};

std::string Decimal(int64_t v) { return std::to_string(v); }

// The JSON is joined by hand without escaping, which works because the values put in are numbers
// and fixed words. The ppi is the one Run ended up using, not necessarily the one requested.
std::string SuccessReply(bool rgb, const BleedTraceResult& traced, size_t buckets, int64_t seeds, int64_t bandPixels,
                         int64_t inside, const BleedRequest& r, int32_t width, int32_t height) {
  return std::string(R"({"type":"success","msg":"ok","data":{"algorithm":"rur-raster-vector","sourceMode":")") +
         (rgb ? "rgb" : "cmyk") + R"(","bleedPaths":)" + Decimal(traced.bleedPaths) + R"(,"buckets":)" +
         Decimal(static_cast<int64_t>(buckets)) + R"(,"sourcePixels":)" + Decimal(seeds) + R"(,"outputPixels":)" +
         Decimal(bandPixels) + R"(,"insidePixels":)" + Decimal(inside) + R"(,"ppi":)" + FormatSixDigits(r.ppi) +
         R"(,"width":)" + Decimal(width) + R"(,"height":)" + Decimal(height) + R"(,"bucketShift":)" +
         Decimal(r.bucketShift) + R"(,"truncated":)" + (traced.truncated ? "true" : "false") + "}}";
}

// The run after its suites: 0 with `text` the reply or a failure message (success says which),
// or a host code.
ASErr Run(const BleedSuites& s, BleedRequest& r, std::string& text, bool& success) {
  std::vector<AIArtHandle> selected;
  if (const ASErr code = CollectSelectedTopLevelArt(s.art, s.matching, s.memory, &selected)) return code;
  // The comma operator sets the text and then returns kNoErr; success is still false from
  // RunBleed, and that marks the reply as a failure. The later refusals use the same form.
  if (selected.empty()) return FailBleed(text, "please select artwork and pexa_cut line"), kNoErr;
  LogValue("bleed selected", static_cast<int32_t>(selected.size()));

  std::vector<AIArtHandle> cutLines;
  for (AIArtHandle art : selected)
    if (const ASErr code = CollectCutArts(s, art, r.spotName, cutLines)) return code;
  if (cutLines.empty()) return FailBleed(text, "pexa_cut spot path not found"), kNoErr;
  LogValue("bleed cut arts", static_cast<int32_t>(cutLines.size()));

  BleedBounds cut;
  if (const ASErr code = MeasureCutBounds(s, cutLines, cut)) return code;
  // Written as negated comparisons so that a NaN bound is refused too. Artwork y grows upward, so
  // top must be the larger value.
  if (!cut.found || !(cut.left < cut.right) || !(cut.bottom < cut.top))
    return FailBleed(text, "cut bounds invalid"), kNoErr;

  // The cut box grown by the bleed on all four sides: a box 100 by 50 pt with a bleed of 8.5 pt
  // gives an area of 117 by 67 pt.
  const HostRect area{cut.left - r.bleedPt, cut.top + r.bleedPt, cut.right + r.bleedPt, cut.bottom - r.bleedPt};
  const double areaWidth = std::max(1.0, area.right - area.left), areaHeight = std::max(1.0, area.top - area.bottom);
  const double estimate = (areaWidth * r.ppi / 72) * (areaHeight * r.ppi / 72);
  // The pixel count grows with the square of the ppi, hence the root. An area of 720 by 720 pt at
  // 300 ppi is 3000 by 3000, or 9,000,000 pixels; with maxPixels at 2,250,000 the factor is 0.5
  // and the ppi becomes 150.
  if (estimate > r.maxPixels) r.ppi *= std::sqrt(r.maxPixels / estimate);
  if (r.ppi < 72) r.ppi = 72;
  // The floor of 72 ppi can lift the raster above maxPixels again, so the area has its own limit.
  // At 72 ppi a point is a pixel, which lets square points be compared with a pixel count.
  if (!(areaWidth * areaHeight <= kMaxAreaPixelsAt72)) return FailBleed(text, "bleed area too large"), kNoErr;

  // Declared before anything is made, so each later return or exception releases what exists by
  // then.
  BleedCleanup cleanup{s, {}, nullptr, nullptr, {}};
  if (const ASErr code = HostCall(s.artSet, &AIArtSetSuite::NewArtSet, &cleanup.source)) return code;
  for (AIArtHandle art : selected)
    if (const ASErr code = HostCall(s.artSet, &AIArtSetSuite::AddArtToArtSet, cleanup.source, art)) return code;
  // The cut lines are part of the selection; left visible, their own colour would be rendered into
  // the source.
  if (const ASErr code = HideCutArts(s, cutLines, cleanup.hidden)) return code;

  std::vector<RasterPlane> source;
  int32_t width = 0, height = 0;
  bool rgb = false;
  ASErr rendered = RasterizeToPlanes(s, cleanup.source, area, kRasterizeACMYK, r.ppi, "source-cmyk", source, &width,
                                     &height);
  // CMYK needs four planes and a size of at least one pixel. Anything less is logged and tried
  // again as RGB instead of ending the run.
  if (rendered != kNoErr || source.size() < 4 || width < 1 || height < 1) {
    (void)WriteLogLine(("bleed source cmyk unavailable err=" + Decimal(rendered) + " maps=" +
                        Decimal(static_cast<int64_t>(source.size())) + " size=" + Decimal(width) + "x" +
                        Decimal(height) + ", fallback rgb")
                           .c_str());
    // Planes left by the first attempt must not be counted as RGB planes.
    source.clear();
    rgb = true;
    rendered = RasterizeToPlanes(s, cleanup.source, area, kRasterizeRGB, r.ppi, "source-rgb", source, &width, &height);
  }
  // Done before the result is judged, so the user's lines come back whether or not rendering
  // worked, and before they are duplicated for the mask. Clearing the list keeps the destructor
  // from restoring them a second time.
  RestoreCutArtVisibility(s, cleanup.hidden);
  cleanup.hidden.clear();
  if (rendered != kNoErr) return FailBleed(text, "source rasterize failed"), rendered;
  if (rgb && (source.size() < 3 || width == 0 || height == 0))
    return FailBleed(text, "source rgb raster has insufficient channels"), kNoErr;

  if (const ASErr code = HostCall(s.artSet, &AIArtSetSuite::NewArtSet, &cleanup.mask)) return code;
  // The mask is built from copies because PaintMaskCopy works on the art it is given, and the
  // user's cut lines must keep their look.
  for (AIArtHandle line : cutLines) {
    AIArtHandle copy = nullptr;
    if (const ASErr code = HostCall(s.art, &AIArtSuite::DuplicateArt, line, int16_t{kPlaceAboveAll},
                                    AIArtHandle{nullptr}, &copy))
      return code;
    if (copy == nullptr) continue;
    // Recorded before painting, so a copy that fails in the next two calls is still disposed.
    cleanup.maskCopies.push_back(copy);
    if (const ASErr code = PaintMaskCopy(s, copy)) return code;
    if (const ASErr code = HostCall(s.artSet, &AIArtSetSuite::AddArtToArtSet, cleanup.mask, copy)) return code;
  }
  if (cleanup.maskCopies.empty()) return FailBleed(text, "cut mask creation failed"), kNoErr;
  std::vector<RasterPlane> maskPlanes;
  int32_t maskWidth = 0, maskHeight = 0;
  if (const ASErr code = RasterizeToPlanes(s, cleanup.mask, area, kRasterizeAGrayscale, r.ppi, "mask", maskPlanes,
                                           &maskWidth, &maskHeight))
    return code;
  // One pixel index addresses the mask, the distances and the source planes alike, so the sizes
  // must agree exactly.
  if (maskWidth != width || maskHeight != height)
    return FailBleed(text, "mask size does not match source raster"), kNoErr;

  std::vector<uint8_t> bits;
  int64_t inside = 0;
  if (!ReadCutMask(maskPlanes, width, height, bits, &inside))
    return FailBleed(text, "cut mask is empty or not closed"), kNoErr;
  // The widths in pixels. A bleed of 8.504 pt at 300 ppi is 35.43, so 35 pixels; a tiny bleed
  // still gets one pixel, while the inner inset may round to zero.
  const int32_t bleedPx = static_cast<int32_t>(std::max(1.0, RoundHalfAway(r.bleedPt * r.ppi / 72)));
  const int32_t innerPx = static_cast<int32_t>(std::max(0.0, RoundHalfAway(r.innerPt * r.ppi / 72)));
  // How far a colour may travel: from the inset seeds to the cut line, then across the bleed, with
  // some slack.
  const int32_t maxColorDist = bleedPx + innerPx + kColourDistanceSlack;
  std::vector<int32_t> insideDistance, outsideDistance;
  ComputeInsideDistance(bits, width, height, insideDistance);
  ComputeOutsideDistance(bits, width, height, bleedPx, outsideDistance);
  BandColours colours;
  SpreadSourceColours(source, rgb, bits, insideDistance, width, height, innerPx, maxColorDist, colours);
  // In a narrow shape the inset may leave no seed pixels, so the colours are taken again with no
  // inset. With innerPx already 0 a second pass would only repeat the first.
  if (colours.seeds == 0 && innerPx > 0)
    SpreadSourceColours(source, rgb, bits, insideDistance, width, height, 0, maxColorDist, colours);
  if (colours.seeds == 0) return FailBleed(text, "no usable source color inside cut mask"), kNoErr;

  ColourBucketMap buckets;
  int64_t bandPixels = 0;
  BuildColourBuckets(bits, outsideDistance, colours, bleedPx, maxColorDist, width, height, r, buckets, &bandPixels);
  LogBleedDiagnostics({&maskPlanes, &bits, &insideDistance, &outsideDistance, &colours, inside, bleedPx, innerPx,
                       maxColorDist, bandPixels, buckets.size()});
  if (bandPixels < 1 || buckets.empty()) return FailBleed(text, "no bleed band generated"), kNoErr;

  BleedTraceResult traced;
  // Takes the adjusted r.ppi and the raster width, since bucket pixels are stored as indexes into
  // this raster.
  if (const ASErr code = TraceBucketsToPaths(s, buckets, area, width, r.ppi, r, traced)) return code;
  if (traced.bleedPaths == 0) return FailBleed(text, "bleed path generation failed"), kNoErr;
  text = SuccessReply(rgb, traced, buckets.size(), colours.seeds, bandPixels, inside, r, width, height);
  // The only place success becomes true, after at least one path has been written.
  success = true;
  return kNoErr;
}

}  // namespace

// Leaves success alone and returns nothing; each caller chooses the code to answer.
void FailBleed(std::string& text, const char* message) {
  text = message;
  (void)WriteLogLine((std::string("bleed fail: ") + message).c_str());
}

ASErr RunBleed(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  text = kUnableText;
  success = false;
  try {
    BleedRequest request = ReadBleedRequest(payload);
    (void)WriteLogLine("bleed start");
    // Lives outside Run, so the clean-up inside Run still has its suites when it disposes sets and
    // copies.
    BleedSuiteSet held;
    if (const ASErr code = held.Acquire(basic)) return code;
    const BleedSuites suites = held.Tables();
    return Run(suites, request, text, success);
  } catch (const std::bad_alloc&) {
    // A raster area the memory cannot hold ends the run after its clean-up.
    success = false;
    FailBleed(text, "out of memory");
    return kOutOfMemoryCode;
  } catch (const std::exception&) {
    // The text is reset as well, since a stage may have changed it before the exception.
    success = false;
    text = kUnableText;
    return kCantCode;
  }
}

ASErr HandleBleedSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  // Without a message there is no input to read, and text and success stay untouched.
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  // An unreadable payload ends with kNoErr; text and success are passed along to carry the answer.
  if (!ReadOlderPayload(*message, &payload, text, success, kDefaultJsonMaxBytes)) return kNoErr;
  return RunBleed(basic, payload, text, success);
}

}  // namespace pexa
