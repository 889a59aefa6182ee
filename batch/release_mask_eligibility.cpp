// Whether one clip group's mask can go without changing what shows: its structure, its mask
// rectangle and the visible bounds of its other contents against it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "artwork/art/art_state.h"
#include "artwork/geometry/primitives.h"
#include "batch/release_masks.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/versioned_calls/path_calls.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {
namespace {

// Caps the recursion of ComputeContentBounds; kMaxContent caps how many objects one scan may
// measure. Passing either throws instead of giving a partial answer.
constexpr int kMaxDepth = 128;
constexpr int64_t kMaxContent = 500000;
constexpr int32_t kExtraAppearance = 0x10003;
constexpr int32_t kProtected = kArtLocked | kArtHidden | kArtIsTextWrap;

// Default stream precision, six significant digits: 1234.5678 prints as 1234.57. The classic
// locale keeps the decimal point a dot. Used for the detail text, not for decisions.
std::string General6(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << v;
  return out.str();
}

bool GroupClips(const ReleaseMasksContext& c, AIArtHandle group, const char* stage) {
  ASBoolean clipped = 0;
  ThrowIfSdkError(HostCall(c.group.As<AIGroupSuite>(), &AIGroupSuite::GetGroupClipped, group, &clipped), stage);
  return clipped != 0;
}

// The vertical axis grows upwards, so the overlap takes the smaller top and the larger bottom.
// Rectangles that do not meet give an inverted result, which the caller has to test for.
HostRect Intersect(const HostRect& a, const HostRect& b) {
  return {std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// An empty side is neutral: its rect never enters the min and max, where it would pull the union
// towards meaningless coordinates.
void OptionalRect::Union(const OptionalRect& other) {
  if (other.empty) return;
  if (empty) {
    *this = other;
    return;
  }
  rect = {std::min(rect.left, other.rect.left), std::max(rect.top, other.rect.top),
          std::max(rect.right, other.rect.right), std::min(rect.bottom, other.rect.bottom)};
}

// A null style counts as having no extra attributes. `detail`, when given, is filled in for plain
// objects as well, so it means something only next to a rejection.
bool IsAppearancePlain(ReleaseMasksContext& c, AIArtHandle art, std::string* detail) {
  AIArtStyleHandle style = nullptr;
  const AIArtStyleSuite* styles = c.artStyle.As<AIArtStyleSuite>();
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyle, art, &style), "读取对象外观失败");
  const bool attributes = style != nullptr && HostCall(styles, &AIArtStyleSuite::StyleHasAttributes, style, kExtraAppearance);
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(c.mask.As<AIMaskSuite>(), &AIMaskSuite::GetMask, art, &mask), "读取不透明度蒙版失败");
  if (detail != nullptr)
    *detail = "styleFlags=" + std::to_string(attributes ? 1 : 0) + ", opacityMask=" + (mask != nullptr ? "1" : "0");
  return !attributes && mask == nullptr;
}

// `reason` is set ahead of each test, so an early return leaves the text of the test that failed.
// After a true result it still holds the last text set and must be ignored.
bool CheckMaskPath(ReleaseMasksContext& c, AIArtHandle mask, std::string& reason, std::string& detail) {
  const AIArtSuite* art = c.Art();
  reason = "蒙版受保护或用于文字绕排";
  if ((ReadArtStateFlags(art, mask) & kProtected) != 0) return false;
  reason = "蒙版带填充、描边、效果或不透明度蒙版";
  if (!IsAppearancePlain(c, mask, &detail)) return false;
  reason = "蒙版不是单一路径";
  AIArtHandle path = mask;
  const int16_t type = ReadArtType(art, mask);
  if (type == kAICompoundPathArt) {
    // A compound path passes if it holds exactly one plain path that is neither locked nor hidden.
    // The geometry tests then run on that member, while the candidate keeps the compound path as
    // the mask to remove.
    const std::vector<AIArtHandle> members = CollectGroupChildren(c, mask);
    if (members.size() != 1 || ReadArtType(art, members[0]) != kAIPathArt ||
        (ReadArtStateFlags(art, members[0]) & (kArtLocked | kArtHidden)) != 0 || !IsAppearancePlain(c, members[0], nullptr))
      return false;
    path = members[0];
  } else if (type != kAIPathArt) {
    return false;
  }
  ASBoolean closed = 0, guide = 0;
  uint16_t count = 0;
  ThrowIfSdkError(GetPathClosed(c.path, path, &closed), "读取蒙版闭合状态失败");
  ThrowIfSdkError(GetPathGuide(c.path, path, &guide), "读取参考线状态失败");
  ThrowIfSdkError(HostCall(c.path.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, path, &count), "读取蒙版锚点失败");
  reason = "蒙版不是四点闭合矩形";
  detail = "closed=" + std::to_string(closed ? 1 : 0) + ", guide=" + std::to_string(guide ? 1 : 0) +
           ", points=" + std::to_string(count);
  if (!closed || guide || count != 4) return false;
  AIPathStyle style{};
  ASBoolean fillVisible = 0, strokeVisible = 0;
  ThrowIfSdkError(HostCall(c.pathStyle.As<AIPathStyleSuite>(), &AIPathStyleSuite::GetPathStyle, path, &style,
                           &fillVisible, &strokeVisible),
                  "读取蒙版填充描边失败");
  reason = "蒙版带填充或描边";
  detail = "fillPaint=" + std::to_string(style.fillPaint ? 1 : 0) + ", strokePaint=" +
           std::to_string(style.strokePaint ? 1 : 0) + ", fillVisible=" + std::to_string(fillVisible ? 1 : 0) +
           ", strokeVisible=" + std::to_string(strokeVisible ? 1 : 0);
  // The paint flags decide; the two visibility values go into the detail text only.
  if (style.fillPaint || style.strokePaint) return false;
  reason = "蒙版轮廓有曲线或非直角边";
  AIPathSegment s[4]{};
  ThrowIfSdkError(GetPathSegments(c.path, path, 0, 4, s), "读取蒙版轮廓失败");
  bool horizontal[4]{};
  for (int i = 0; i < 4; ++i) {
    const AIRealPoint p = s[i].p, next = s[(i + 1) % 4].p;
    const clip::PointD anchor(p.h, p.v);
    // A handle away from its anchor means a curved edge. Non-finite coordinates are refused here
    // because the comparisons below would not catch them reliably.
    if (!std::isfinite(p.h) || !std::isfinite(p.v) || !PointsEqual(clip::PointD(s[i].in.h, s[i].in.v), anchor) ||
        !PointsEqual(clip::PointD(s[i].out.h, s[i].out.v), anchor))
      return false;
    const bool sameX = p.h == next.h, sameY = p.v == next.v;
    // Exactly one coordinate must match the next anchor. (0,10) to (50,10) is a horizontal edge;
    // (0,10) to (50,11) shares neither and is slanted; two equal points share both and have no
    // length. The comparison is exact, without tolerance.
    if (sameX == sameY) return false;
    horizontal[i] = sameY;
    // Neighbours are already known to differ; this also catches opposite corners that coincide, as
    // when a path runs out and back along the same line.
    for (int j = 0; j < i; ++j)
      if (s[j].p.h == p.h && s[j].p.v == p.v) return false;
  }
  // Four distinct collinear anchors pass the tests above: the edges must also turn.
  for (int i = 0; i < 4; ++i)
    if (horizontal[i] == horizontal[(i + 1) % 4]) return false;
  return true;
}

// Judges the structure alone: contents present, plain group, one usable mask. `candidate` is
// filled in on success only; whether the contents fit is left to AreContentsInsideMask.
bool CheckClipGroup(ReleaseMasksContext& c, AIArtHandle group, const std::vector<AIArtHandle>& children,
                    MaskCandidate& candidate, std::string& reason, std::string& detail) {
  reason = "剪切组没有内容";
  if (children.empty()) return false;
  reason = "剪切组带填充、描边、效果或不透明度蒙版";
  if (!IsAppearancePlain(c, group, &detail)) return false;
  reason = "蒙版数量或叠放位置不支持";
  int masks = 0;
  for (AIArtHandle child : children)
    if ((ReadArtStateFlags(c.Art(), child) & kArtIsClipMask) != 0) ++masks;
  // Exactly one clip mask, and it must be the first child. ReleaseOne relies on this when it
  // expects the second child to move up to first place.
  if (masks != 1 || (ReadArtStateFlags(c.Art(), children[0]) & kArtIsClipMask) == 0) return false;
  if (!CheckMaskPath(c, children[0], reason, detail)) return false;
  // children[1], or null when the mask is alone, is kept as the handle that must come first once
  // the mask is gone.
  candidate = {group, children[0], children.size() > 1 ? children[1] : nullptr, false};
  return true;
}

// Adds up the overhang on opposite sides and holds it against an absolute limit and a share of the
// smaller extent. Mask 0 to 100 and content -0.1 to 100.1 give ox = 0.2 and w = 100, so 0.2 must
// not exceed kMaskEdgeTolerancePt or 100 times kMaskEdgeToleranceRatio.
bool IsNearlyInside(const HostRect& m, const HostRect& r) {
  const double w = std::min(r.right - r.left, m.right - m.left), h = std::min(r.top - r.bottom, m.top - m.bottom);
  // Contents or masks without width or height get no tolerance. Written as a negation so that NaN
  // is refused as well.
  if (!(w > 0 && h > 0)) return false;
  // The two must really overlap; sharing just an edge is not enough.
  if (!(r.left < m.right && m.left < r.right && r.bottom < m.top && m.bottom < r.top)) return false;
  const double ox = std::max(0.0, m.left - r.left) + std::max(0.0, r.right - m.right);
  const double oy = std::max(0.0, r.top - m.top) + std::max(0.0, m.bottom - r.bottom);
  return ox <= kMaskEdgeTolerancePt && oy <= kMaskEdgeTolerancePt && ox <= kMaskEdgeToleranceRatio * w &&
         oy <= kMaskEdgeToleranceRatio * h;
}

HostRect ReadFullBounds(const ReleaseMasksContext& c, AIArtHandle art, int32_t flags) {
  HostRect r{};
  ThrowIfSdkError(HostCall(c.Art(), &AIArtSuite::GetArtBoundsWithOptions, art, nullptr, flags, &r), "读取完整对象边界失败");
  RequireOrThrow(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom),
                 "对象边界无效");
  // Callers count on left <= right and bottom <= top, so inverted bounds are turned round here,
  // after the finite check.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.bottom > r.top) std::swap(r.bottom, r.top);
  return r;
}

// Finds what an object shows by descending through plain groups and asking the host for the rest.
// Results are cached per scan, and a cached object does not count towards kMaxContent again.
OptionalRect ComputeContentBounds(ReleaseMasksContext& c, AIArtHandle art, MaskScan& scan, int depth) {
  if (auto it = scan.boundsCache.find(art); it != scan.boundsCache.end()) return it->second;
  RequireOrThrow(depth <= kMaxDepth && ++scan.contentCount <= kMaxContent, "内容边界层级或对象数量过多，未执行释放");
  OptionalRect out;
  const int16_t type = ReadArtType(c.Art(), art);
  // Measured glyph bounds win over the text frame's own bounds. This is what lets a second scan
  // accept text that the first one found sticking out.
  if (auto m = c.measuredText.find(art); m != c.measuredText.end()) {
    out = OptionalRect::Of(m->second);
  } else if (type == kAITextFrameArt && IsBlankText(c, art)) {
    // Blank point text shows nothing.
  } else if (type != kAIGroupArt) {
    out = OptionalRect::Of(ReadFullBounds(c, art, 0));
  } else if (!IsAppearancePlain(c, art, nullptr)) {
    out = OptionalRect::Of(ReadFullBounds(c, art, 0));
  } else {
    const std::vector<AIArtHandle> children = CollectGroupChildren(c, art);
    const bool clips = GroupClips(c, art, "读取内部剪切组失败");
    AIArtHandle mask = nullptr;
    int masks = 0;
    for (AIArtHandle child : children)
      if ((ReadArtStateFlags(c.Art(), child) & kArtIsClipMask) != 0) {
        ++masks;
        mask = child;
      }
    // With one plain mask the visible part can be worked out here. Other clipping groups fall
    // through to the host's bounds.
    if (clips && masks == 1 && IsAppearancePlain(c, mask, nullptr)) {
      OptionalRect inner;
      for (AIArtHandle child : children)
        if (child != mask) inner.Union(ComputeContentBounds(c, child, scan, depth + 1));
      if (scan.candidateGroups.count(art) != 0) {
        // This group is due to lose its mask, so an outer mask must be tested against the full
        // contents, not the part now showing.
        out = inner;
      } else if (!inner.empty) {
        const HostRect m = ReadFullBounds(c, mask, kNoStrokeBounds);
        const HostRect cut = Intersect(m, inner.rect);
        // If the contents miss the mask, the cut is inverted: mask 0 to 10 and contents 20 to 30
        // give left 20 and right 10. The mask's own bounds are used then.
        out = OptionalRect::Of(cut.left <= cut.right && cut.bottom <= cut.top ? cut : m);
      }
    } else if (clips) {
      out = OptionalRect::Of(ReadFullBounds(c, art, 0));
    } else {
      for (AIArtHandle child : children) out.Union(ComputeContentBounds(c, child, scan, depth + 1));
    }
  }
  // Empty results are cached too, so blank text is not read from the host twice.
  scan.boundsCache[art] = out;
  return out;
}

bool AreContentsInsideMask(ReleaseMasksContext& c, const std::vector<AIArtHandle>& children, MaskCandidate& candidate,
                           MaskScan& scan, std::string& reason, std::string& detail, bool toleranceAllowed) {
  reason = "仍有内容超出蒙版范围";
  const HostRect M = ReadFullBounds(c, candidate.mask, kNoStrokeBounds);
  // A failure does not end the loop, because later children may hold overflowing text that still
  // has to be queued. `failed` keeps the detail of the first misfit.
  bool result = true, failed = false;
  auto check = [&](const HostRect& R) {
    if (HostRectContains(M, R)) return;
    if (toleranceAllowed && IsNearlyInside(M, R)) {
      // May be set although a later child fails; the caller drops the candidate in that case.
      candidate.approximate = true;
      return;
    }
    result = false;
    if (failed) return;
    failed = true;
    detail = "outer=" + General6(M.left) + "," + General6(M.top) + "," + General6(M.right) + "," + General6(M.bottom) +
             "; inner=" + General6(R.left) + "," + General6(R.top) + "," + General6(R.right) + "," +
             General6(R.bottom) + "; edgeTolerancePt=" + General6(toleranceAllowed ? kMaskEdgeTolerancePt : 0) +
             ", ratio=" + General6(toleranceAllowed ? kMaskEdgeToleranceRatio : 0);
  };
  OptionalRect all;
  for (AIArtHandle child : children) {
    if (child == candidate.mask) continue;
    const OptionalRect B = ComputeContentBounds(c, child, scan, 0);
    if (B.empty) continue;
    all.Union(B);
    // Uses exact containment, not the tolerance, so text that is over by a hair is queued for
    // measuring as well.
    if (!HostRectContains(M, B.rect)) QueueOverflowingText(c, child, M, scan, 0);
    check(B.rect);
  }
  // Pieces that pass one by one can fail together: one 0.2 over on the left and another 0.2 over
  // on the right make an overhang of 0.4 for the union.
  if (!all.empty) check(all.rect);
  return result;
}

}  // namespace pexa
