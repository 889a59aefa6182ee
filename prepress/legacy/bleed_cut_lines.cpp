/*
 * Finds the artwork painted with a given spot colour, measures and hides it, paints copies of it
 * solid black, and turns a host rendering into byte planes. CollectCutArts builds the list of
 * handles that MeasureCutBounds and HideCutArts then work through, and the records HideCutArts
 * makes are what RestoreCutArtVisibility needs afterwards. The searches and the black painting
 * recurse through ForEachChild, which passes on a code from the visit but treats its own failure
 * to walk as the end of the children. No state is kept here between calls; results travel through
 * the caller's arguments.
 */
#include "prepress/legacy/bleed_cut_lines.h"

#include <string>

#include "artwork/art/colors.h"
#include "artwork/art/path_style.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/versioned_calls/string_filter.h"

namespace pexa {
namespace {

// Serves both as the choice of attribute bits and as the value to set, so reading, hiding and
// restoring leave an art's other attributes alone.
constexpr int32_t kHiddenMask = kArtHidden;
constexpr int32_t kCutBoundsFlags = kVisibleNoStrokeBounds;

AIColor MaskBlack() {
  AIColor c{};
  c.kind = kFourColor;
  c.c.f = {0, 0, 0, 1};
  return c;
}

// A colour whose spot name cannot be read counts as no match, so one odd colour does not end the
// search.
bool IsSpot(const BleedSuites& s, const AIColor& color, const std::string& spotName) {
  bool spot = false;
  std::string name;
  if (ReadSpotColorName(s.customColor, color, &spot, &name) != kNoErr) return false;
  return spot && IsEmptyOrEqual(spotName, name);
}

// Visits each child of a container in order; the next sibling is read before the child is
// visited, and a failure to read it ends the walk quietly with that child unvisited.
template <class Visit>
ASErr ForEachChild(const BleedSuites& s, AIArtHandle art, Visit visit) {
  AIArtHandle child = nullptr;
  // A container whose first child cannot be read is treated like an empty one, not as an error.
  if (HostCall(s.art, &AIArtSuite::GetArtFirstChild, art, &child) != kNoErr) return kNoErr;
  while (child != nullptr) {
    AIArtHandle next = nullptr;
    if (HostCall(s.art, &AIArtSuite::GetArtSibling, child, &next) != kNoErr) return kNoErr;
    bool stop = false;
    // A code from the visit ends the walk and reaches the caller, while a stop request ends it as
    // a success.
    if (const ASErr code = visit(child, &stop)) return code;
    if (stop) return kNoErr;
    child = next;
  }
  return kNoErr;
}

std::string Decimal(int64_t v) { return std::to_string(v); }

}  // namespace

ASErr IsPaintedWithCutSpot(const BleedSuites& s, AIArtHandle art, const std::string& spotName, bool* found) {
  *found = false;
  AIPathStyle style;
  ResetPathStyle(style);
  ASBoolean fillFlag = 0, strokeFlag = 0;
  if (const ASErr code = HostCall(s.style, &AIPathStyleSuite::GetPathStyle, art, &style, &fillFlag, &strokeFlag))
    return code;
  if (style.fillPaint && fillFlag && IsSpot(s, style.fill.color, spotName)) *found = true;
  else if (style.strokePaint && strokeFlag && IsSpot(s, style.stroke.color, spotName)) *found = true;
  return kNoErr;
}

// Tests the art's own paint first, then its members to any depth, groups inside included. A plain
// path has no members to search, so its own paint decides.
ASErr CompoundHasCutSpot(const BleedSuites& s, AIArtHandle art, const std::string& spotName, bool* found) {
  *found = false;
  int16_t type = 0;
  if (const ASErr code = HostCall(s.art, &AIArtSuite::GetArtType, art, &type)) return code;
  if (type == kAIPathArt || type == kAICompoundPathArt) {
    if (const ASErr code = IsPaintedWithCutSpot(s, art, spotName, found)) return code;
    if (*found) return kNoErr;
  }
  if (type != kAIGroupArt && type != kAICompoundPathArt) return kNoErr;
  return ForEachChild(s, art, [&](AIArtHandle child, bool* stop) {
    // Each nested call resets the shared result to false before testing, so the walk must stop at
    // the first match. With members A (no match), B (match) and C, the result goes false, then
    // true, and C is not visited; visiting it could turn the answer back to false.
    if (const ASErr code = CompoundHasCutSpot(s, child, spotName, found)) return code;
    *stop = *found;
    return ASErr{kNoErr};
  });
}

// Appends to the list without clearing it, so several calls can gather into one list. After an
// error the handles found so far remain in it.
ASErr CollectCutArts(const BleedSuites& s, AIArtHandle art, const std::string& spotName,
                     std::vector<AIArtHandle>& cutLines) {
  int16_t type = 0;
  if (const ASErr code = HostCall(s.art, &AIArtSuite::GetArtType, art, &type)) return code;
  bool found = false;
  switch (type) {
    case kAICompoundPathArt:
      // One matching member is enough to take the compound path whole, as a single entry. Its
      // members are not listed separately, so later steps handle the shape as one.
      if (const ASErr code = CompoundHasCutSpot(s, art, spotName, &found)) return code;
      if (found) cutLines.push_back(art);
      return kNoErr;
    case kAIPathArt:
      if (const ASErr code = IsPaintedWithCutSpot(s, art, spotName, &found)) return code;
      if (found) cutLines.push_back(art);
      return kNoErr;
    case kAIGroupArt:
      return ForEachChild(s, art, [&](AIArtHandle child, bool*) { return CollectCutArts(s, child, spotName, cutLines); });
    default:
      return kNoErr;
  }
}

void UniteBounds(BleedBounds& b, HostRect r) {
  r = NormalizeHostRect(r);
  // The first rectangle replaces the zeros instead of being united with them; otherwise a box from
  // 100 to 200 would come out as 0 to 200.
  if (!b.found) {
    b = {r.left, r.top, r.right, r.bottom, true};
    return;
  }
  // The vertical axis grows upward, so bottom takes the minimum and top the maximum: bottom/top
  // pairs 10/50 and 30/80 unite to 10/80.
  b.left = std::min(b.left, r.left);
  b.bottom = std::min(b.bottom, r.bottom);
  b.right = std::max(b.right, r.right);
  b.top = std::max(b.top, r.top);
}

// Widens whatever bounds the caller passes in; with an empty list they stay as they were, so the
// found flag must be checked before use.
ASErr MeasureCutBounds(const BleedSuites& s, const std::vector<AIArtHandle>& cutLines, BleedBounds& bounds) {
  for (AIArtHandle line : cutLines) {
    HostRect r{};
    // A box inverted on both axes is the host's answer for art that shows nothing (a hidden
    // line): put in order it would span the whole page range.
    if (HostCall(s.art, &AIArtSuite::GetArtBoundsWithOptions, line, static_cast<const AIRealMatrix*>(nullptr),
                 kCutBoundsFlags, &r) != kNoErr ||
        (r.left > r.right && r.bottom > r.top)) {
      // A failure of the first bounds call is forgiven, and only a failure of this second one ends
      // the measuring. A box inverted on one axis alone does not come here; UniteBounds puts it in
      // order.
      if (const ASErr code = HostCall(s.art, &AIArtSuite::GetArtBounds, line, &r)) return code;
    }
    UniteBounds(bounds, r);
  }
  return kNoErr;
}

ASErr HideCutArts(const BleedSuites& s, const std::vector<AIArtHandle>& cutLines,
                  std::vector<CutArtVisibility>& records) {
  // Earlier records are lost here, so they must be restored before hiding again. A line must not
  // be listed twice: its second record would say hidden, and restoring in order would leave it
  // hidden.
  records.clear();
  for (AIArtHandle line : cutLines) {
    int32_t attributes = 0;
    if (const ASErr code = HostCall(s.art, &AIArtSuite::GetArtUserAttr, line, kHiddenMask, &attributes)) return code;
    // Recorded before the hiding call, so restoring also covers a line whose hiding failed. The
    // caller should therefore restore after an error too.
    records.push_back({line, (attributes & kHiddenMask) != 0});
    if (const ASErr code = HostCall(s.art, &AIArtSuite::SetArtUserAttr, line, kHiddenMask, kHiddenMask)) return code;
  }
  return kNoErr;
}

void RestoreCutArtVisibility(const BleedSuites& s, const std::vector<CutArtVisibility>& records) {
  // Each line is put back once; a refusal leaves nothing better to try.
  for (const CutArtVisibility& r : records)
    (void)HostCall(s.art, &AIArtSuite::SetArtUserAttr, r.art, kHiddenMask, r.wasHidden ? kHiddenMask : 0);
}

// Groups are only descended into, while a compound path is painted itself and then member by
// member. A null art counts as done.
ASErr PaintMaskCopy(const BleedSuites& s, AIArtHandle art) {
  if (art == nullptr) return kNoErr;
  int16_t type = 0;
  if (const ASErr code = HostCall(s.art, &AIArtSuite::GetArtType, art, &type)) return code;
  if (type == kAIPathArt || type == kAICompoundPathArt) {
    AIPathStyle style;
    ResetPathStyle(style);
    style.fillPaint = 1;
    style.fill.color = MaskBlack();
    style.fill.overprint = 0;
    style.strokePaint = 0;
    if (const ASErr code = HostCall(s.style, &AIPathStyleSuite::SetPathStyle, art, &style, int32_t{0}, int32_t{0}))
      return code;
  }
  if (type != kAIGroupArt && type != kAICompoundPathArt) return kNoErr;
  return ForEachChild(s, art, [&](AIArtHandle child, bool*) { return PaintMaskCopy(s, child); });
}

const char* RasterTypeName(int32_t type) {
  // The type number is the index, so the order of the names must follow the host's numbering, and
  // the bound 12 must change with the list.
  static constexpr const char* kNames[] = {"RGB",    "CMYK",    "Gray",       "Bitmap",      "ARGB",     "ACMYK",
                                           "AGray",  "ABitmap", "Separation", "ASeparation", "NChannel", "ANChannel"};
  return type >= 0 && type < 12 ? kNames[type] : "Unknown";
}

// The rendering is split into channel rasters, and the bytes wanted from each are copied into
// planes. A channel that cannot be read or has an unlisted format is skipped without affecting the
// returned code, so success can come with no planes and a size of 0x0.
ASErr RasterizeToPlanes(const BleedSuites& s, AIArtSet set, const HostRect& area, int32_t type, double ppi,
                        const char* stage, std::vector<RasterPlane>& planes, int32_t* width, int32_t* height) {
  planes.clear();
  *width = 0;
  *height = 0;
  const std::string prefix = std::string("bleed raster ") + stage;
  AIRasterizeSettings settings{};
  settings.type = type;
  settings.resolution = ppi;
  settings.antialiasing = 1;
  settings.options = kRasterizeOptionsNone;
  settings.preserveSpotColors = 0;
  const HostRect bounds = area;
  AIArtHandle raster = nullptr;
  const ASErr rendered = HostCall(s.rasterize, &AIRasterizeSuite::Rasterize, set, &settings, &bounds, int16_t{0},
                                  AIArtHandle{nullptr}, &raster, static_cast<void*>(nullptr));
  if (rendered != kNoErr || raster == nullptr) {
    (void)WriteLogLine((prefix + " type=" + RasterTypeName(type) + " rasterize_error=" + Decimal(rendered) +
                        " raster=" + (raster != nullptr ? "1" : "0"))
                           .c_str());
    // A raster handed out with a refusal is not the document's to keep.
    if (raster != nullptr) (void)HostCall(s.art, &AIArtSuite::DisposeArt, raster);
    return rendered != kNoErr ? rendered : kCantCode;
  }
  AIArtHandle* channels = nullptr;
  int32_t count = 0;
  const ASErr split = HostCall(s.raster, &AIRasterSuite::SplitChannels, raster, &channels, &count, int32_t{1});
  // After a failed split no channel is read, but the cleanup below still runs before the code is
  // returned.
  if (split != kNoErr) count = 0;
  for (int32_t i = 0; i < count && channels != nullptr; ++i) {
    AIRasterRecord info{};
    // A channel skipped here or for an empty size gets no log line of its own, yet still counts in
    // the split total logged at the end.
    if (HostCall(s.raster, &AIRasterSuite::GetRasterInfo, channels[i], &info) != kNoErr) continue;
    const int32_t w = info.bounds.right, h = info.bounds.bottom;
    if (w <= 0 || h <= 0) continue;
    const int cs = info.colorSpace, bpp = info.bitsPerPixel;
    int bytes = 1;
    std::vector<int> kept;  // byte offsets within a pixel, one plane each
    // The colour space and depth together choose the pixel size and which bytes to keep. Two-byte
    // pixels keep byte 0 for separations but byte 1 for gray.
    if ((cs == kSeparationColorSpace || cs == kSeparationColorSpace + kColorSpaceHasAlpha) && bpp == 16) {
      bytes = 2;
      kept = {0};
    } else if ((cs == kGrayColorSpace || cs == kAlphaGrayColorSpace) && bpp == 16) {
      bytes = 2;
      kept = {1};
    } else if (cs == kRGBColorSpace && bpp == 24) {
      bytes = 3;
      // One RGB channel raster yields three planes, so there can be more planes than channels.
      kept = {0, 1, 2};
    } else if ((cs == kGrayColorSpace || cs == kAlphaGrayColorSpace) && bpp == 8) {
      kept = {0};
    }
    size_t before = planes.size();
    if (!kept.empty()) {
      // Widened before multiplying, since the product can pass 32 bits: 30000 x 30000 x 3 is
      // 2,700,000,000.
      std::vector<uint8_t> buffer(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(bytes));
      const AISlice slice{0, 0, h, w, 0, 1};
      AITile tile{};
      tile.data = buffer.data();
      tile.rowBytes = w * bytes;
      tile.colBytes = bytes;
      tile.planeBytes = 0;
      tile.bounds = slice;
      // The same slice gives the area read, the area written and the tile's bounds, so pixels land
      // unshifted.
      if (HostCall(s.raster, &AIRasterSuite::GetRasterTile, channels[i], &slice, &tile, &slice) == kNoErr) {
        for (int offset : kept) {
          RasterPlane plane;
          plane.width = w;
          plane.height = h;
          plane.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
          // Picks one byte out of each pixel: with two-byte pixels and offset 1, pixel 3 comes
          // from buffer byte 7.
          for (size_t p = 0; p < plane.pixels.size(); ++p)
            plane.pixels[p] = buffer[p * static_cast<size_t>(bytes) + static_cast<size_t>(offset)];
          planes.push_back(std::move(plane));
        }
      }
    }
    (void)WriteLogLine((prefix + " chan[" + Decimal(i) + "] w=" + Decimal(w) + " h=" + Decimal(h) +
                        " bpp=" + Decimal(bpp) + " cs=" + Decimal(cs) + (planes.size() > before ? " kept" : " dropped"))
                           .c_str());
  }
  // The reported size is that of the first plane; the others are not compared with it here.
  if (!planes.empty()) {
    *width = planes.front().width;
    *height = planes.front().height;
  }
  (void)WriteLogLine((prefix + " type=" + RasterTypeName(type) + " split_error=" + Decimal(split) + " split=" +
                      Decimal(count) + " maps=" + Decimal(static_cast<int64_t>(planes.size())) + " size=" +
                      Decimal(*width) + "x" + Decimal(*height))
                         .c_str());
  // The channel array is the host's block; the rendering itself was only made to be read.
  if (channels != nullptr) (void)HostCall(s.blocks, &SPBlocksSuite::FreeBlock, static_cast<void*>(channels));
  (void)HostCall(s.art, &AIArtSuite::DisposeArt, raster);
  return split;
}

}  // namespace pexa
