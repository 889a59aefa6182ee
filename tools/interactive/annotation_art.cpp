#include "tools/interactive/annotation_art.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/text_engine/text_engine_suites.h"
#include "platform/utf8.h"
#include "sdk/suites/ai_font.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/aiate_paint.h"

namespace pexa {
namespace {

// Every new member goes to the bottom of its parent, so the first item of a list ends topmost.
constexpr int16_t kInsideBottom = kPlaceInsideOnBottom;
constexpr double kGeometryTolerance = 0.01;
constexpr double kDashOn = 4;
constexpr double kDashOff = 3;

AIRealPoint ToReal(const ScenePoint& p) { return AIRealPoint{p.x, p.y}; }

void NameArt(const AIArtSuite* art, AIArtHandle handle, const std::string& id) {
  HostString name(id);
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtName, handle, name.get()), "Name annotation object");
}

// The text colour is the fill, else the stroke; a committable text has one of them.
const std::string& TextColor(const ItemStyle& style) { return style.fill != "none" ? style.fill : style.stroke; }

AIArtHandle CreateText(SPBasicSuite* basic, const SceneItem& item, AIArtHandle parent) {
  ScopedSuite frames(basic, kAITextFrameSuite, kAITextFrameSuiteVersion);
  ScopedSuite paints(basic, kAIATEPaintSuite, kAIATEPaintSuiteVersion);
  AIArtHandle frame = nullptr;
  ThrowIfSdkError(HostCall(frames.As<AITextFrameSuite>(), &AITextFrameSuite::NewPointText, kInsideBottom, parent,
                           int16_t{kHorizontalTextOrientation}, ToReal(item.at), &frame),
                  "Create annotation text");
  RequireOrThrow(frame != nullptr, "No new text returned");

  ATETextRangeRef rangeRef = nullptr;
  ThrowIfSdkError(HostCall(frames.As<AITextFrameSuite>(), &AITextFrameSuite::GetATETextRange, frame, &rangeRef),
                  "Get annotation text range");
  RequireOrThrow(rangeRef != nullptr, "Get annotation text range");
  const ATE::ITextRange range(rangeRef);
  const ATETextRangeSuite* ranges = gTextEngineSuites.textRange;
  const std::u16string units = pexa_utf8::Utf8ToUtf16(item.text);
  static_assert(sizeof(char16_t) == sizeof(ATEUnicode));
  std::vector<ATEUnicode> written(units.begin(), units.end());
  if (!written.empty()) {
    ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::InsertAfter, range.GetRef(), written.data(),
                             static_cast<int32_t>(written.size())),
                    "Insert annotation text");
  }

  const ATECharFeaturesSuite* chars = gTextEngineSuites.charFeatures;
  ATECharFeaturesRef featuresRef = nullptr;
  ThrowIfSdkError(HostCall(chars, &ATECharFeaturesSuite::Initialize, &featuresRef), "Create annotation text features");
  const ATE::ICharFeatures features(featuresRef);
  // The host keeps a font size as a 32-bit float.
  const double size = static_cast<float>(item.style.size);
  ThrowIfSdkError(HostCall(chars, &ATECharFeaturesSuite::SetFontSize, featuresRef, size), "Set annotation text size");
  ThrowIfSdkError(HostCall(chars, &ATECharFeaturesSuite::SetFill, featuresRef, ATEBool8{1}), "Set annotation text fill");
  ThrowIfSdkError(HostCall(chars, &ATECharFeaturesSuite::SetStroke, featuresRef, ATEBool8{0}),
                  "Set annotation text stroke");
  const AIColor color = HexToArtColor(TextColor(item.style));
  ATEApplicationPaintRef paintRef = nullptr;
  ThrowIfSdkError(HostCall(paints.As<AIATEPaintSuite>(), &AIATEPaintSuite::CreateATEApplicationPaint, &color, &paintRef),
                  "Create annotation text color");
  const ATE::IApplicationPaint paint(paintRef);
  ThrowIfSdkError(HostCall(chars, &ATECharFeaturesSuite::SetFillColor, featuresRef, paintRef),
                  "Create annotation text color");
  if (!item.style.font.empty()) {
    ScopedSuite fonts(basic, kAIFontSuite, kAIFontSuiteVersion);
    AIFontKey key = nullptr;
    ThrowIfSdkError(HostCall(fonts.As<AIFontSuite>(), &AIFontSuite::FindFont, item.style.font.c_str(), int32_t{1},
                             int32_t{0}, int32_t{0}, &key),
                    "Find annotation font");
    RequireOrThrow(key != nullptr, "Find annotation font");
    ATEFontRef fontRef = nullptr;
    ThrowIfSdkError(HostCall(fonts.As<AIFontSuite>(), &AIFontSuite::FontKeyToATEFont, key, &fontRef),
                    "Get annotation font");
    RequireOrThrow(fontRef != nullptr, "Get annotation font");
    const ATE::IFont font(fontRef);
    ThrowIfSdkError(HostCall(chars, &ATECharFeaturesSuite::SetFont, featuresRef, fontRef), "Get annotation font");
  }
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::SetLocalCharFeatures, range.GetRef(), featuresRef),
                  "Apply annotation text features");

  // Read back: the engine must hold exactly the units written.
  int32_t length = -1;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetSize, range.GetRef(), &length), "Verify annotation text");
  RequireOrThrow(length >= 0 && static_cast<size_t>(length) == written.size(),
                 "Text engine inserted an unexpected text length");
  std::vector<ATEUnicode> read(written.size() + 1, 0);
  int32_t count = 0;
  ThrowIfSdkError(HostCall(ranges, &ATETextRangeSuite::GetContents, range.GetRef(), read.data(),
                           static_cast<int32_t>(read.size()), &count),
                  "Verify annotation text");
  read.resize(static_cast<size_t>(count < 0 ? 0 : count));
  RequireOrThrow(read == written, "Text engine did not insert the expected annotation text");
  return frame;
}

void StylePath(const AIPathStyleSuite* styles, AIArtHandle path, const ItemStyle& style) {
  AIPathStyle s{};
  ASBoolean first = 0, second = 0;
  ThrowIfSdkError(HostCall(styles, &AIPathStyleSuite::GetPathStyle, path, &s, &first, &second),
                  "Read annotation path style");
  s.fillPaint = style.fill != "none" ? 1 : 0;
  if (s.fillPaint) {
    s.fill.color = HexToArtColor(style.fill);
    s.fill.overprint = 0;
  }
  s.strokePaint = style.stroke != "none" ? 1 : 0;
  if (s.strokePaint) {
    s.stroke.color = HexToArtColor(style.stroke);
    s.stroke.overprint = 0;
  }
  s.stroke.width = style.width;
  s.stroke.dash = AIDashStyle{};
  if (style.dashed) {
    s.stroke.dash.length = 2;
    s.stroke.dash.array[0] = kDashOn;
    s.stroke.dash.array[1] = kDashOff;
  }
  ThrowIfSdkError(HostCall(styles, &AIPathStyleSuite::SetPathStyle, path, &s, int32_t{first}, int32_t{second}),
                  "Style annotation path");
}

bool Close(const AIRealPoint& a, const ScenePoint& b) {
  return std::fabs(a.h - b.x) < kGeometryTolerance && std::fabs(a.v - b.y) < kGeometryTolerance;
}

AIArtHandle CreatePath(const SceneItem& item, AIArtHandle parent, const AIArtSuite* art, const AIPathSuite* paths,
                       const AIPathStyleSuite* styles) {
  AIArtHandle path = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, int16_t{kAIPathArt}, kInsideBottom, parent, &path),
                  "Create annotation path");
  RequireOrThrow(path != nullptr, "No new path returned");
  std::vector<AIPathSegment> segments;
  segments.reserve(item.segments.size());
  for (const SceneSegment& s : item.segments) {
    AIPathSegment h{};
    h.p = ToReal(s.point);
    h.in = ToReal(s.in);
    h.out = ToReal(s.out);
    h.corner = 1;
    segments.push_back(h);
  }
  const auto count = static_cast<uint16_t>(segments.size());
  ThrowIfSdkError(HostCall(paths, &AIPathSuite::SetPathSegmentCount, path, count), "Set annotation segment count");
  ThrowIfSdkError(HostCall(paths, &AIPathSuite::SetPathSegments, path, uint16_t{0}, count, segments.data()),
                  "Set annotation segments");
  ThrowIfSdkError(HostCall(paths, &AIPathSuite::SetPathClosed, path, static_cast<ASBoolean>(item.closed ? 1 : 0)),
                  "Close annotation path");
  StylePath(styles, path, item.style);

  uint16_t readCount = 0;
  ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathSegmentCount, path, &readCount),
                  "Verify annotation segment count");
  RequireOrThrow(readCount == count, "Unexpected annotation segment count");
  std::vector<AIPathSegment> read(count);
  ThrowIfSdkError(HostCall(paths, &AIPathSuite::GetPathSegments, path, uint16_t{0}, count, read.data()),
                  "Verify annotation geometry");
  for (size_t i = 0; i < read.size(); ++i) {
    const SceneSegment& built = item.segments[i];
    RequireOrThrow(Close(read[i].p, built.point) && Close(read[i].in, built.in) && Close(read[i].out, built.out),
                   "Host annotation geometry differs from preview");
  }
  return path;
}

}  // namespace

AIColor HexToArtColor(const std::string& text) {
  const unsigned long v = std::strtoul(text.c_str() + (text.empty() ? 0 : 1), nullptr, 16);
  AIColor color{};
  color.kind = kThreeColor;
  color.c.rgb.red = static_cast<double>((v >> 16) & 255) / 255.0;
  color.c.rgb.green = static_cast<double>((v >> 8) & 255) / 255.0;
  color.c.rgb.blue = static_cast<double>(v & 255) / 255.0;
  return color;
}

int CreateAnnotationArt(SPBasicSuite* basic, const SceneItem& item, AIArtHandle parent, const AIArtSuite* art,
                        const AIPathSuite* path, const AIPathStyleSuite* pathStyle) {
  if (!item.IsCommittable()) return 0;
  int created = 0;
  AIArtHandle made = nullptr;
  if (item.type == "group") {
    ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, int16_t{kAIGroupArt}, kInsideBottom, parent, &made),
                    "Create annotation group");
    RequireOrThrow(made != nullptr, "No new group returned");
    for (const SceneItem& member : item.children) {
      created += CreateAnnotationArt(basic, member, made, art, path, pathStyle);
    }
  } else if (item.type == "text") {
    made = CreateText(basic, item, parent);
    created = 1;
  } else {
    made = CreatePath(item, parent, art, path, pathStyle);
    created = 1;
  }
  NameArt(art, made, item.id);
  return created;
}

}  // namespace pexa
