/*
 * Measures the selected top-level objects one by one, folds their rectangles into a running union
 * and writes both into a JSON reply. A request goes from HandleGetBounds, which reads the payload,
 * to GetSelectionBounds, which borrows the suites, and on to MeasureSelection, which builds the
 * text. With the stroke asked for, GetArtStrokeBounds walks the groups itself; otherwise the
 * clip-aware measurement is used. Coordinates have y growing upwards throughout, so a union keeps
 * the larger top and the smaller bottom.
 */
#include "batch/get_bounds.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

#include "artwork/art/clip_bounds.h"
#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/primitives.h"
#include "artwork/selection/top_level_selection.h"
#include "batch/services.h"
#include "core/dispatch/older_payload.h"
#include "core/raw_json/raw_json.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "platform/win32.h"

namespace pexa {
namespace {

constexpr int32_t kStrokeBoundsOptions = kNoGuideBounds;  // 64
// The neutral start for Fold: the sides lie so far inside out that the first rectangle replaces
// them all. Folding in {10, 50, 30, 20} gives exactly that rectangle.
constexpr AIRealRect kEmptyTotal{1e30, -1e30, -1e30, 1e30};

// Grows the total to enclose r: {0, 10, 10, 0} and {5, 30, 20, 5} become {0, 30, 20, 0}.
void Fold(AIRealRect* total, const AIRealRect& r) {
  total->left = MinOf(total->left, r.left);
  total->top = MaxOf(total->top, r.top);
  total->right = MaxOf(total->right, r.right);
  total->bottom = MinOf(total->bottom, r.bottom);
}

void WriteRect(std::ostringstream& out, const AIRealRect& r) {
  out << R"({"left":)" << r.left << R"(,"top":)" << r.top << R"(,"right":)" << r.right << R"(,"bottom":)"
      << r.bottom << '}';
}

// The reply for the selection, or the host's code.
ASErr MeasureSelection(const AIArtSuite* art, const AIMatchingArtSuite* matching, const AIMdMemorySuite* memory,
                       bool hasStroke, DWORD start, std::string& text, bool& success) {
  std::vector<AIArtHandle> selected;
  if (ASErr code = CollectSelectedTopLevelArt(art, matching, memory, &selected)) return code;
  // An empty selection is answered with a text and kNoErr; success keeps the false it came in
  // with.
  if (selected.empty()) {
    text = "Please select at least one object";
    return kNoErr;
  }
  std::ostringstream out;
  // The classic locale keeps the decimal sign a point, as JSON needs. With 8 significant digits
  // 1234.56789 is written as 1234.5679.
  out.imbue(std::locale::classic());
  out.precision(8);
  out << R"({"type":"success","msg":"ok","data":{"count":)" << selected.size() << R"(,"hasStroke":)"
      << (hasStroke ? 1 : 0) << R"(,"items":[)";
  AIRealRect total = kEmptyTotal;
  for (size_t i = 0; i < selected.size(); ++i) {
    AIRealRect r{};
    ASErr code = hasStroke ? GetArtStrokeBounds(art, selected[i], &r) : GetArtBoundsClipAware(art, selected[i], &r);
    // One object that cannot be measured ends the whole reply; `text` is not assigned before the
    // loop is through.
    if (code != kNoErr) return code;
    if (i > 0) out << ',';
    WriteRect(out, r);
    Fold(&total, r);
  }
  const DWORD end = GetTickCount();
  out << R"(],"total":)";
  WriteRect(out, total);
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  out << R"(,"durationMs":)" << static_cast<uint32_t>(end - start) << "}}";
  text = out.str();
  success = true;
  return kNoErr;
}

}  // namespace

ASErr GetArtStrokeBounds(const AIArtSuite* artSuite, AIArtHandle art, AIRealRect* out) {
  bool isClipGroup = false;
  ASErr code = kNoErr;
  AIArtHandle clipPath = GetClipPathOfGroup(artSuite, art, &isClipGroup, &code);
  if (code != kNoErr) return code;
  AIArtHandle measured = isClipGroup ? clipPath : art;
  if (!isClipGroup) {
    int16_t type = 0;
    if ((code = HostCall(artSuite, &AIArtSuite::GetArtType, art, &type)) != kNoErr) return code;
    if (type == kAIGroupArt) {
      AIRealRect total = kEmptyTotal;
      bool seen = false;
      AIArtHandle child = nullptr;
      if ((code = HostCall(artSuite, &AIArtSuite::GetArtFirstChild, art, &child)) != kNoErr) return code;
      // Nested groups are measured by recursion, so a clipping group deep inside still counts as
      // its clipping path.
      while (child != nullptr) {
        AIRealRect r{};
        if ((code = GetArtStrokeBounds(artSuite, child, &r)) != kNoErr) return code;
        Fold(&total, r);
        seen = true;
        if ((code = HostCall(artSuite, &AIArtSuite::GetArtSibling, child, &child)) != kNoErr) return code;
      }
      // A group without children falls through to the host's measurement; returning here would
      // hand out the inside-out start value.
      if (seen) {
        *out = total;
        return kNoErr;
      }
    }
  }
  AIRealRect r{};
  code = HostCall(artSuite, &AIArtSuite::GetArtBoundsWithOptions, measured, nullptr, kStrokeBoundsOptions, &r);
  if (code != kNoErr) return code;
  // Refused as the stroke-less bounds are: a reply never carries inf or nan.
  if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom))
    return kBadParameterCode;
  *out = NormalizeHostRect(r);
  return kNoErr;
}

ASErr GetSelectionBounds(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  success = false;
  // Set first, so that the error returns leave a message behind. The measurement writes to a local
  // reply, which replaces this text only when the code is kNoErr.
  text = "Unable to get bounds";
  bool hasStroke = false;
  if (!ReadRawJsonBool(payload, "hasStroke", &hasStroke)) hasStroke = false;
  const DWORD start = GetTickCount();
  ArtSuiteHolder art;
  if (ASErr code = AcquireHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &art)) return code;
  const AIMatchingArtSuite* matching = nullptr;
  const AIMdMemorySuite* memory = nullptr;
  ASErr code = AcquireSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching);
  if (code == kNoErr) code = AcquireSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
  if (code == kNoErr) {
    std::string reply;
    bool done = false;
    code = MeasureSelection(art.As<AIArtSuite>(), matching, memory, hasStroke, start, reply, done);
    if (code == kNoErr) {
      text = std::move(reply);
      success = done;
    }
  }
  // Reached after a failed acquisition or measurement too, so the suites go back on those paths as
  // well.
  ReleaseSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
  ReleaseSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching);
  ReleaseHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &art);
  return code;
}

ASErr HandleGetBounds(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  // The reader has already filled in text and success, so the host gets kNoErr and the script sees
  // the message.
  if (!ReadOlderPayload(*message, &payload, text, success)) return kNoErr;
  return GetSelectionBounds(basic, payload, text, success);
}

}  // namespace pexa
