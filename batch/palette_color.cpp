/*
 * Applies one colour to the fill or the stroke of the selected artwork and answers in JSON. Paint
 * parses the request and works in two passes: CollectPaletteTargets flattens groups into a target
 * list without changing anything, then ApplyPaletteColor paints that list. An unsupported object
 * found late in the first pass thus still prevents the first change. The applied count belongs to
 * HandlePaletteColor, outside Paint, so an error reply can tell how far the painting got.
 */
#include "batch/palette_color.h"

#include <cmath>
#include <exception>
#include <string>

#include "artwork/selection/top_level_selection.h"
#include "batch/color_json.h"
#include "batch/services.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "platform/win32.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"

namespace pexa {
namespace {

constexpr int kMaxDepth = 128;
constexpr int64_t kMaxVisits = 500000;
constexpr double kMaxSelectionCount = 500000;
constexpr int32_t kHiddenOrLocked = 0x4 | 0x2;
constexpr char kTooComplexText[] = "选区过于复杂，请分批填色";

const AIArtSuite* Art(const PaletteSuiteBundle& b) { return b.art.As<AIArtSuite>(); }
const AIPathStyleSuite* Styles(const PaletteSuiteBundle& b) { return b.pathStyle.As<AIPathStyleSuite>(); }

void AcquirePaletteSuites(PaletteSuiteBundle& bundle) {
  ThrowIfSdkError(AcquireHeldSuite(bundle.basic, kAIArtSuite, kAIArtSuiteVersion19, &bundle.art), "读取对象接口失败");
  ThrowIfSdkError(AcquireSuite(bundle.basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &bundle.matchingArt),
                  "读取选区接口失败");
  ThrowIfSdkError(AcquireSuite(bundle.basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &bundle.mdMemory),
                  "读取内存接口失败");
  ThrowIfSdkError(AcquireHeldSuite(bundle.basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, &bundle.pathStyle),
                  "读取填色接口失败");
}

int16_t ArtType(const PaletteSuiteBundle& bundle, AIArtHandle art) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(Art(bundle), &AIArtSuite::GetArtType, art, &type), "读取对象类型失败");
  return type;
}

// True when it switched the stroke of a stroke-less path or compound path on.
bool ActivateStroke(const PaletteSuiteBundle& bundle, AIArtHandle art, const AIColor& color) {
  const int16_t type = ArtType(bundle, art);
  if (type != kAIPathArt && type != kAICompoundPathArt) return false;
  AIPathStyle style{};
  ASBoolean first = 0, second = 0;
  ThrowIfSdkError(HostCall(Styles(bundle), &AIPathStyleSuite::GetPathStyle, art, &style, &first, &second),
                  "读取描边状态失败");
  // A path that already has a stroke keeps its width; PaintArt then changes its colour.
  if (style.strokePaint) return false;
  style.strokePaint = 1;
  style.stroke.width = 1.0;
  style.stroke.color = color;
  // The first flag goes back as it was read, while the second is forced to 1; ApplyPaletteColor
  // looks at that second flag when it reads the style back.
  ThrowIfSdkError(HostCall(Styles(bundle), &AIPathStyleSuite::SetPathStyle, art, &style, first, 1),
                  "启用描边失败，请撤销本次操作后重试");
  return true;
}

// `count` is the number of paintable objects found, so one selected group of three paths gives 3.
// A probe gets the same reply with applied 0.
std::string SuccessReply(bool supported, size_t count, int64_t applied, int64_t skipped, DWORD start) {
  return std::string(R"({"type":"success","data":{"backend":"rur","protocol":1,"strokeActivation":1,"supported":)") +
         (supported ? "true" : "false") + R"(,"count":)" + std::to_string(count) + R"(,"applied":)" +
         std::to_string(applied) + R"(,"skipped":)" + std::to_string(skipped) + R"(,"durationMs":)" +
         std::to_string(static_cast<uint32_t>(GetTickCount() - start)) + "}}";
}

// The failure is quoted as a JSON string because it may hold quotes or line breaks. Objects
// counted in `applied` have been painted and are not restored here.
std::string ErrorReply(const std::string& failure, int64_t applied) {
  return R"({"type":"error","msg":)" + QuoteJsonString("RUR填色失败：" + failure) +
         R"(,"data":{"backend":"rur","applied":)" + std::to_string(applied) + "}}";
}

std::string Paint(const SPBasicSuite* basic, AIScriptMessage* message, DWORD start, int64_t& applied) {
  RequireOrThrow(message != nullptr, "缺少填色参数");
  const std::string input = HostString::ReadUtf8(message->input);
  const JsonValue request = JsonParser(input, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
  RequireOrThrow(request.kind == JsonKind::kObject, "填色参数必须是对象");
  RequireOrThrow(AsJsonNumber(RequireMember(request, "protocol")) == 1, "不支持的填色协议");
  PaletteSuiteBundle bundle(basic);
  AcquirePaletteSuites(bundle);
  std::vector<AIArtHandle> selected;
  ThrowIfSdkError(CollectSelectedTopLevelArt(Art(bundle), static_cast<const AIMatchingArtSuite*>(bundle.matchingArt),
                                             static_cast<const AIMdMemorySuite*>(bundle.mdMemory), &selected),
                  "读取选区失败");
  // Without a selectionCount the default equals the actual size, so the comparison below passes.
  const double count = OptionalNumber(request, "selectionCount", static_cast<double>(selected.size()));
  // The floor test refuses fractions and NaN, and the upper limit refuses infinity.
  RequireOrThrow(std::floor(count) == count && count >= 0 && count <= kMaxSelectionCount, "选区数量无效");
  PaletteTargets walk;
  if (count == static_cast<double>(selected.size())) {
    for (AIArtHandle art : selected) CollectPaletteTargets(bundle, art, &walk, 0);
  } else {
    // A differing count is no error: 3 announced and 2 found answers supported false with no
    // targets, and nothing is painted.
    walk.supported = false;
  }
  const bool supported = walk.supported && !walk.targets.empty();
  // Stroke and colour are required just for painting, so a probe may omit them. Both are parsed
  // before the first object changes, so a bad colour leaves the document alone.
  if (!OptionalBool(request, "probe", false) && supported) {
    const bool stroke = AsJsonBool(RequireMember(request, "stroke"));
    const AIColor color = ParseColorJson(bundle, RequireMember(request, "color"));
    ApplyPaletteColor(bundle, walk.targets, color, stroke, applied);
  }
  return SuccessReply(supported, walk.targets.size(), applied, walk.skipped, start);
}

}  // namespace

void CollectPaletteTargets(const PaletteSuiteBundle& bundle, AIArtHandle art, PaletteTargets* walk, int depth) {
  // Bounds the recursion, and with it the stack, on deeply nested groups.
  RequireOrThrow(depth <= kMaxDepth, kTooComplexText);
  // Counts repeated objects too, as it comes before the check for duplicates.
  RequireOrThrow(++walk->visitCount <= kMaxVisits, kTooComplexText);
  // An object met again is passed over without counting as skipped, so it cannot be painted twice.
  if (!walk->visited.insert(art).second) return;
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(Art(bundle), &AIArtSuite::GetArtUserAttr, art, kHiddenOrLocked, &attributes),
                  "读取对象状态失败");
  // A hidden or locked group is left with everything in it and adds 1 to `skipped`, however many
  // members it has.
  if ((attributes & kHiddenOrLocked) != 0) {
    ++walk->skipped;
    return;
  }
  switch (ArtType(bundle, art)) {
    case kAIGroupArt: {
      AIArtHandle child = nullptr;
      ThrowIfSdkError(HostCall(Art(bundle), &AIArtSuite::GetArtFirstChild, art, &child), "读取编组失败");
      while (child != nullptr) {
        CollectPaletteTargets(bundle, child, walk, depth + 1);
        ThrowIfSdkError(HostCall(Art(bundle), &AIArtSuite::GetArtSibling, child, &child), "读取编组成员失败");
      }
      return;
    }
    case kAIPathArt:
    case kAICompoundPathArt:
    case kAITextFrameArt:
    case kAIRasterArt: walk->targets.push_back(art); return;
    // The walk continues, but the flag is not set back, so one such object rules out painting the
    // whole selection.
    default: walk->supported = false; return;
  }
}

void ApplyPaletteColor(const PaletteSuiteBundle& bundle, const std::vector<AIArtHandle>& targets,
                       const AIColor& color, bool stroke, int64_t& applied) {
  for (AIArtHandle target : targets) {
    // Comes before PaintArt, so that the path has a stroke to colour. A colour of kind none
    // switches nothing on, and text frames and rasters go straight to PaintArt.
    const bool activated = stroke && color.kind != kNoneColor && ActivateStroke(bundle, target, color);
    ThrowIfSdkError(HostCall(Styles(bundle), &AIPathStyleSuite::PaintArt, target, &color, stroke ? 1 : 0),
                    "对象填色失败，请撤销本次操作后重试");
    if (activated) {
      // The style is read back because the stroke was newly switched on; a stroke that did not
      // take ends the run.
      AIPathStyle style{};
      ASBoolean first = 0, second = 0;
      ThrowIfSdkError(HostCall(Styles(bundle), &AIPathStyleSuite::GetPathStyle, target, &style, &first, &second),
                      "校验描边状态失败");
      RequireOrThrow(style.strokePaint && second && style.stroke.width > 0, "描边未生效，请撤销本次操作后重试");
    }
    // Counted after the check, so if the third of five targets fails, the error reply says 2.
    ++applied;
  }
}

ASErr HandlePaletteColor(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  const DWORD start = GetTickCount();
  success = false;
  int64_t applied = 0;
  try {
    text = Paint(basic, message, start, applied);
    success = true;
  } catch (const std::exception& e) {
    text = ErrorReply(e.what(), applied);
  }
  // Failures are told through text and success, while the host gets kNoErr.
  return kNoErr;
}

}  // namespace pexa
