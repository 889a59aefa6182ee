#include "prepress/uv/uv_appearance_filter.h"

#include <cstring>

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

namespace {

constexpr int kMaxDepth = 60;
constexpr char kDropShadow[] = "Adobe Drop Shadow";
constexpr char kOuterGlow[] = "Adobe Outer Glow";

}  // namespace

StyleParserScope::StyleParserScope(const AIArtStyleParserSuite* suite) : suite_(suite) {
  AIStyleParser made = nullptr;
  const ASErr code = HostCall(suite_, &AIArtStyleParserSuite::NewParser, &made);
  if (code != kNoErr) {
    if (made != nullptr) (void)HostCall(suite_, &AIArtStyleParserSuite::DisposeParser, made);
    ThrowIfSdkError(code, "创建 UV 外观解析器");
  }
  RequireOrThrow(made != nullptr, "UV 外观解析器为空");
  parser_ = made;
}

StyleParserScope::~StyleParserScope() {
  if (parser_ != nullptr) (void)HostCall(suite_, &AIArtStyleParserSuite::DisposeParser, parser_);
}

void StyleParserScope::ParseStyle(AIArtStyleHandle style) {
  RequireOrThrow(style != nullptr, "UV 外观为空");
  ThrowIfSdkError(HostCall(suite_, &AIArtStyleParserSuite::ParseStyle, parser_, style), "读取 UV 实时效果");
  RequireOrThrow(HostCall(suite_, &AIArtStyleParserSuite::IsStyleSafeToChange, parser_) != 0,
                 "此对象外观无法安全移除实时效果，已取消生成");
}

int32_t RequireEffectCount(int32_t count) {
  RequireOrThrow(count >= 0, "UV 外观效果数量无效");
  return count;
}

UvAppearanceFilter::UvAppearanceFilter(CraftSuites* suites, bool removeAll, bool withParser)
    : suites_(suites), removeAll_(removeAll) {
  if (!withParser) return;
  ThrowIfSdkError(parser_.Acquire(suites_->Basic(), kAIArtStyleParserSuite, kAIArtStyleParserSuiteVersion8),
                  "获取 UV 外观处理接口");
  const AIArtStyleParserSuite* p = Parser();
  const bool complete = p->NewParser && p->DisposeParser && p->ParseStyle && p->IsStyleSafeToChange &&
                        p->CountFirstListEffects && p->CountSecondListEffects && p->CountPaintEntries &&
                        p->CountPaintEntryEffects && p->GetFirstListEffect && p->GetSecondListEffect &&
                        p->GetPaintEntry && p->GetPaintEntryEffect && p->RemoveFirstListEffect &&
                        p->RemoveSecondListEffect && p->RemovePaintEntryEffect && p->CreateStyleFromParser &&
                        p->IdentifyLiveEffect && p->CompareParsedStyles && suites_->ArtStyle() != nullptr &&
                        suites_->ArtStyle()->SetArtStyle;
  if (!complete) {
    parser_.Release();
    RequireOrThrow(false, "UV 外观处理接口不完整");
  }
}

namespace {
bool RemovesAll(const UnderbaseParams& params) { return params.craft == "foil" || params.craft == "emboss"; }
}  // namespace

UvAppearanceFilter::UvAppearanceFilter(CraftSuites* suites, const UnderbaseParams& params, bool bleedOutline)
    : UvAppearanceFilter(suites, RemovesAll(params), bleedOutline || params.hasUvEffects || RemovesAll(params)) {}

bool UvAppearanceFilter::IsExcludedEffect(AIParserLiveEffect effect) const {
  RequireOrThrow(effect != nullptr, "工艺实时效果为空");
  if (removeAll_) return true;
  const char* name = nullptr;
  ThrowIfSdkError(HostCall(Parser(), &AIArtStyleParserSuite::IdentifyLiveEffect, effect, &name), "识别 UV 实时效果");
  RequireOrThrow(name != nullptr, "UV 实时效果标识为空");
  return std::strcmp(name, kDropShadow) == 0 || std::strcmp(name, kOuterGlow) == 0;
}

uint64_t UvAppearanceFilter::RemoveExcludedEffects(AIStyleParser parser) {
  const AIArtStyleParserSuite* p = Parser();
  uint64_t removed = 0;
  struct List {
    decltype(&AIArtStyleParserSuite::CountFirstListEffects) count;
    decltype(&AIArtStyleParserSuite::GetFirstListEffect) get;
    decltype(&AIArtStyleParserSuite::RemoveFirstListEffect) remove;
  };
  for (const List& list : {List{&AIArtStyleParserSuite::CountFirstListEffects, &AIArtStyleParserSuite::GetFirstListEffect,
                                &AIArtStyleParserSuite::RemoveFirstListEffect},
                           List{&AIArtStyleParserSuite::CountSecondListEffects,
                                &AIArtStyleParserSuite::GetSecondListEffect,
                                &AIArtStyleParserSuite::RemoveSecondListEffect}}) {
    for (int32_t i = RequireEffectCount(HostCall(p, list.count, parser)) - 1; i >= 0; --i) {
      AIParserLiveEffect effect = nullptr;
      ThrowIfSdkError(HostCall(p, list.get, parser, i, &effect), "读取 UV 对象效果");
      if (!IsExcludedEffect(effect)) continue;
      ThrowIfSdkError(HostCall(p, list.remove, parser, effect), "排除 UV 对象效果");
      ++removed;
    }
  }
  const int32_t fields = RequireEffectCount(HostCall(p, &AIArtStyleParserSuite::CountPaintEntries, parser));
  for (int32_t f = 0; f < fields; ++f) {
    AIParserPaintField field = nullptr;
    ThrowIfSdkError(HostCall(p, &AIArtStyleParserSuite::GetPaintEntry, parser, f, &field), "读取 UV 填色和描边外观");
    RequireOrThrow(field != nullptr, "UV 填色或描边外观为空");
    for (int32_t i = RequireEffectCount(HostCall(p, &AIArtStyleParserSuite::CountPaintEntryEffects, field)) - 1; i >= 0;
         --i) {
      AIParserLiveEffect effect = nullptr;
      ThrowIfSdkError(HostCall(p, &AIArtStyleParserSuite::GetPaintEntryEffect, field, i, &effect),
                      "读取 UV 填色和描边效果");
      if (!IsExcludedEffect(effect)) continue;
      ThrowIfSdkError(HostCall(p, &AIArtStyleParserSuite::RemovePaintEntryEffect, parser, field, effect),
                      "排除 UV 填色和描边效果");
      ++removed;
    }
  }
  return removed;
}

void UvAppearanceFilter::StripCopyEffects(AIArtHandle art, const std::unordered_set<AIArtHandle>& sources, int depth) {
  if (!HasParser()) return;
  RequireOrThrow(art != nullptr && !sources.contains(art) && depth < kMaxDepth, "UV 外观副本归属无效");
  const AIArtSuite* artSuite = suites_->Art();
  const AIArtStyleSuite* styles = suites_->ArtStyle();
  int32_t hidden = 0;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtUserAttr, art, kArtHidden, &hidden), "读取 UV 副本可见性");
  if (hidden & kArtHidden) return;

  AIArtStyleHandle style = nullptr;
  ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyle, art, &style), "读取 UV 副本外观");
  int32_t features = 0;
  if (style != nullptr) {
    ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyleFeatures, style, kArtStyleHasEffects, &features),
                    "读取 UV 副本外观");
  }
  if (features & kArtStyleHasEffects) {
    const AIArtStyleParserSuite* p = Parser();
    StyleParserScope first(p);
    first.ParseStyle(style);
    const uint64_t removed = RemoveExcludedEffects(first.Get());
    if (removed > 0) {
      AIArtStyleHandle made = nullptr;
      ThrowIfSdkError(HostCall(p, &AIArtStyleParserSuite::CreateStyleFromParser, first.Get(), &made), "创建 UV 副本外观");
      RequireOrThrow(made != nullptr, "UV 副本外观创建失败");
      ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::SetArtStyle, art, made), "应用 UV 副本外观");
      AIArtStyleHandle readBack = nullptr;
      ThrowIfSdkError(HostCall(styles, &AIArtStyleSuite::GetArtStyle, art, &readBack), "核对 UV 副本外观");
      first.ParseStyle(made);
      StyleParserScope second(p);
      second.ParseStyle(readBack);
      ASBoolean same = false;
      const bool clean = RemoveExcludedEffects(second.Get()) == 0;
      ThrowIfSdkError(HostCall(p, &AIArtStyleParserSuite::CompareParsedStyles, first.Get(), second.Get(), &same),
                      "核对 UV 副本外观");
      RequireOrThrow(clean && same, "UV 副本外观未正确应用，已取消生成");
      excluded_ += removed;
    }
  }

  int16_t type = 0;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtType, art, &type), "读取 UV 副本类型");
  if (type == kAIGroupArt || type == kAICompoundPathArt)
    for (AIArtHandle child : suites_->ListChildArt(art)) StripCopyEffects(child, sources, depth + 1);
}

}  // namespace pexa
