#include <cmath>
#include <deque>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "artwork/masks/opacity_masks.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "sdk/suites/ai_hard_soft.h"

namespace pexa {
namespace {

constexpr int32_t kTopOptions = 0x443;   // the art with its contents, its masks left to us
constexpr int32_t kMaskOptions = 0x403;  // one object alone
constexpr int32_t kMaskTransformedAttr = 0x40000;
constexpr double kLeafTolerance = 0.05;

int32_t Options(int32_t base, bool transformPatterns, bool scaleLines, int32_t extra) {
  return base | (transformPatterns ? 12 : 0) | (scaleLines ? 16 : 0) | extra;
}

ASErr TransformOne(const AITransformArtSuite* transform, AIArtHandle art, const AIRealMatrix& matrix,
                   double lineScale, int32_t options) {
  AIRealMatrix copy = matrix;  // the host may not keep the caller's matrix intact
  return HostCall(transform, &AITransformArtSuite::TransformArt, art, &copy, lineScale, options);
}

std::string Joined(const AIRealRect& r) {
  std::ostringstream text;
  text << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  return text.str();
}

bool Near(const AIRealRect& a, const AIRealRect& b) {
  return std::fabs(a.left - b.left) <= kLeafTolerance && std::fabs(a.top - b.top) <= kLeafTolerance &&
         std::fabs(a.right - b.right) <= kLeafTolerance && std::fabs(a.bottom - b.bottom) <= kLeafTolerance;
}

}  // namespace

namespace {

// The ruler origin o = harden(0, 0) through the Hard Soft suite.
ASErr ReadHardenOrigin(const SPBasicSuite* basic, AIRealPoint* o) {
  const void* table = nullptr;
  int32_t version = kAIHardSoftSuiteVersion6;
  ASErr code = HostCall(basic, &SPBasicSuite::AcquireSuite, kAIHardSoftSuite, version, &table);
  if (code == kSuiteNotFoundCode) {
    version = kAIHardSoftSuiteVersion5;
    code = HostCall(basic, &SPBasicSuite::AcquireSuite, kAIHardSoftSuite, version, &table);
  }
  if (code != kNoErr) return code;
  const AIRealPoint zero{0, 0};
  const auto* hardSoft = static_cast<const AIHardSoftSuite*>(table);
  // A host that answers success without a table is refused as a bad parameter, not as a missing function.
  ASErr converted =
      hardSoft != nullptr ? HostCall(hardSoft, &AIHardSoftSuite::AIRealPointHarden, &zero, o) : kBadParameterCode;
  // The origin is read: a suite the host will not take back changes nothing here.
  (void)HostCall(basic, &SPBasicSuite::ReleaseSuite, kAIHardSoftSuite, version);
  return converted;
}

}  // namespace

ASErr HardenTransformMatrix(const SPBasicSuite* basic, const AIRealMatrix& m, AIRealMatrix* out) {
  AIRealPoint o{0, 0};
  if (ASErr code = ReadHardenOrigin(basic, &o)) return code;
  // m seen through (x, y) -> (x + ox, oy - y).
  *out = {m.a, -m.b, -m.c, m.d, m.tx + (1 - m.a) * o.h + m.c * o.v, -m.ty + m.b * o.h + (1 - m.d) * o.v};
  return kNoErr;
}

ASErr SoftenTransformMatrix(const SPBasicSuite* basic, const AIRealMatrix& m, AIRealMatrix* out) {
  AIRealPoint o{0, 0};
  if (ASErr code = ReadHardenOrigin(basic, &o)) return code;
  // m seen through the inverse, (x, y) -> (x - ox, oy - y).
  *out = {m.a, -m.b, -m.c, m.d, m.tx + (m.a - 1) * o.h + m.c * o.v, -m.ty - m.b * o.h + (1 - m.d) * o.v};
  return kNoErr;
}

ASErr CollectOpacityMaskLeafBounds(const SPBasicSuite* basic, const AIArtSuite* art, const AIMaskSuite* masks,
                                   AIArtHandle target, const AIRealMatrix* matrix, std::vector<AIRealRect>* out,
                                   int32_t* maskCount) {
  std::deque<std::pair<AIArtHandle, bool>> queue{{target, false}};
  std::unordered_set<AIArtHandle> seen{target};
  AIRealMatrix internal{};
  bool converted = false;
  while (!queue.empty()) {
    const auto [object, insideMask] = queue.front();
    queue.pop_front();
    AIMaskRef mask = nullptr;
    if (ASErr code = HostCall(masks, &AIMaskSuite::GetMask, object, &mask)) return code;
    if (mask != nullptr) {
      AIArtHandle maskArt = nullptr;
      if (ASErr code = HostCall(masks, &AIMaskSuite::GetArt, mask, &maskArt)) return code;
      if (maskArt != nullptr) {
        if (seen.insert(maskArt).second) queue.emplace_back(maskArt, true);
        if (maskCount != nullptr) ++*maskCount;
      }
    }
    AIArtHandle child = nullptr;
    if (ASErr code = HostCall(art, &AIArtSuite::GetArtFirstChild, object, &child)) return code;
    if (insideMask && child == nullptr) {
      int16_t type = 0;
      if (ASErr code = HostCall(art, &AIArtSuite::GetArtType, object, &type)) return code;
      if (type != kAIGroupArt && type != kAICompoundPathArt) {
        if (matrix != nullptr && !converted) {
          if (ASErr code = HardenTransformMatrix(basic, *matrix, &internal)) return code;
          converted = true;
        }
        AIRealRect bounds{};
        if (ASErr code = HostCall(art, &AIArtSuite::GetArtBoundsWithOptions, object,
                                  matrix != nullptr ? &internal : nullptr, kNoStrokeBounds, &bounds)) {
          return code;
        }
        out->push_back(bounds);
      }
    }
    for (; child != nullptr;) {
      if (seen.insert(child).second) queue.emplace_back(child, insideMask);
      if (ASErr code = HostCall(art, &AIArtSuite::GetArtSibling, child, &child)) return code;
    }
  }
  return kNoErr;
}

ASErr TransformOpacityMaskTree(const AIArtSuite* art, const AITransformArtSuite* transform, const AIMaskSuite* masks,
                               AIArtHandle target, const AIRealMatrix& matrix, bool insideMask,
                               std::unordered_set<AIArtHandle>& visited, int32_t* maskCount, bool scaleLines,
                               double lineScale, bool transformPatterns, int32_t extraOptions) {
  if (!visited.insert(target).second) return kNoErr;
  if (insideMask) {
    const int32_t options = Options(kMaskOptions, transformPatterns, scaleLines, extraOptions);
    if (ASErr code = TransformOne(transform, target, matrix, lineScale, options)) return code;
  }
  AIArtHandle child = nullptr;
  if (ASErr code = HostCall(art, &AIArtSuite::GetArtFirstChild, target, &child)) return code;
  while (child != nullptr) {
    if (ASErr code = TransformOpacityMaskTree(art, transform, masks, child, matrix, insideMask, visited, maskCount,
                                              scaleLines, lineScale, transformPatterns, extraOptions)) {
      return code;
    }
    if (ASErr code = HostCall(art, &AIArtSuite::GetArtSibling, child, &child)) return code;
  }
  AIMaskRef mask = nullptr;
  if (ASErr code = HostCall(masks, &AIMaskSuite::GetMask, target, &mask)) return code;
  AIArtHandle maskArt = nullptr;
  if (mask != nullptr) {
    if (ASErr code = HostCall(masks, &AIMaskSuite::GetArt, mask, &maskArt)) return code;
  }
  if (maskArt != nullptr) {
    if (ASErr code = TransformOpacityMaskTree(art, transform, masks, maskArt, matrix, true, visited, maskCount,
                                              scaleLines, lineScale, transformPatterns, extraOptions)) {
      return code;
    }
    if (maskCount != nullptr) ++*maskCount;
  }
  if (!insideMask && mask == nullptr) return kNoErr;
  return HostCall(art, &AIArtSuite::SetArtUserAttr, target, kMaskTransformedAttr, kMaskTransformedAttr);
}

ASErr TransformArtVerifyingOpacityMasks(const SPBasicSuite* basic, const AIArtSuite* art,
                                        const AITransformArtSuite* transform, const AIMaskSuite* masks,
                                        AIArtHandle target, const AIRealMatrix& matrix, int32_t* maskCount,
                                        bool scaleLines, double lineScale, bool transformPatterns,
                                        int32_t extraOptions) {
  if (art == nullptr || transform == nullptr || masks == nullptr || target == nullptr) return kBadParameterCode;
  if (scaleLines && !(std::isfinite(lineScale) && lineScale > 0)) return kBadParameterCode;

  std::vector<AIRealRect> expected;
  int32_t m1 = 0;
  if (ASErr code = CollectOpacityMaskLeafBounds(basic, art, masks, target, &matrix, &expected, &m1)) return code;
  const int32_t options = Options(kTopOptions, transformPatterns, scaleLines, extraOptions);
  if (ASErr code = TransformOne(transform, target, matrix, lineScale, options)) return code;
  if (m1 == 0) return kNoErr;

  std::unordered_set<AIArtHandle> visited;
  int32_t m2 = 0;
  if (ASErr code = TransformOpacityMaskTree(art, transform, masks, target, matrix, false, visited, &m2, scaleLines,
                                            lineScale, transformPatterns, extraOptions)) {
    return code;
  }
  std::vector<AIRealRect> actual;
  int32_t m3 = 0;
  if (ASErr code = CollectOpacityMaskLeafBounds(basic, art, masks, target, nullptr, &actual, &m3)) return code;

  if (m1 != m3 || expected.size() != actual.size()) {
    WriteLogLine("opacity mask verification failed: mask tree changed");
    return kBadParameterCode;
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (Near(expected[i], actual[i])) continue;
    const std::string line = "opacity mask verification failed: leaf " + std::to_string(i) + ", expected " +
                             Joined(expected[i]) + ", actual " + Joined(actual[i]);
    WriteLogLine(line.c_str());
    return kBadParameterCode;
  }
  if (maskCount != nullptr) *maskCount += m2;
  return kNoErr;
}

}  // namespace pexa
