// Live effects stripped from the working copies of an outline run, so that a varnish, foil or
// emboss plate is not widened by shadows and glows. Which effects go is fixed when the filter is
// made: all of them (foil, emboss) or only drop shadows and outer glows. Every failure throws its
// user-visible text, host failures as "<stage> (SDK <code>)".
#pragma once
#include <cstdint>
#include <unordered_set>

#include "artwork/craft/craft_suites.h"
#include "core/suites/suite_holder.h"
#include "prepress/params/underbase_params.h"
#include "sdk/suites/ai_art_style_parser.h"

namespace pexa {

// One style parser, disposed of on every path.
class StyleParserScope {
 public:
  // Throws "创建 UV 外观解析器 (SDK <code>)" (a parser the failed call left is disposed of first)
  // or "UV 外观解析器为空".
  explicit StyleParserScope(const AIArtStyleParserSuite* suite);
  ~StyleParserScope();
  StyleParserScope(const StyleParserScope&) = delete;
  StyleParserScope& operator=(const StyleParserScope&) = delete;

  // Parses `style` into the parser; "UV 外观为空" for none, and "此对象外观无法安全移除实时效果，
  // 已取消生成" when the host cannot change what it parsed without losing something.
  void ParseStyle(AIArtStyleHandle style);
  AIStyleParser Get() const { return parser_; }

 private:
  const AIArtStyleParserSuite* suite_;
  AIStyleParser parser_ = nullptr;
};

// A count read from the parser; "UV 外观效果数量无效" when negative.
int32_t RequireEffectCount(int32_t count);

class UvAppearanceFilter {
 public:
  // With `withParser`, acquires the parser suite ("获取 UV 外观处理接口 (SDK <code>)") and
  // requires every parser function the filter calls and the Art Style suite's SetArtStyle
  // ("UV 外观处理接口不完整"). Without it the filter changes nothing.
  UvAppearanceFilter(CraftSuites* suites, bool removeAll, bool withParser);
  // The filter of an outline run: foil and emboss remove every effect; the parser suite is held
  // for Bleed Outline, for a request that names "uvEffects", and for foil and emboss.
  UvAppearanceFilter(CraftSuites* suites, const UnderbaseParams& params, bool bleedOutline);
  UvAppearanceFilter(const UvAppearanceFilter&) = delete;
  UvAppearanceFilter& operator=(const UvAppearanceFilter&) = delete;

  // Strips the excluded effects from `art` and everything in it, proving each new appearance by
  // read-back. Source art, or nesting 60 deep, is refused ("UV 外观副本归属无效"); hidden art is
  // left as it is, children included. Callers pass depth 0.
  void StripCopyEffects(AIArtHandle art, const std::unordered_set<AIArtHandle>& sources, int depth);
  // Removes the excluded effects from the parser's copy: the first and second lists last to
  // first, then each fill and stroke field's effects last to first. How many went.
  uint64_t RemoveExcludedEffects(AIStyleParser parser);
  bool IsExcludedEffect(AIParserLiveEffect effect) const;

  bool HasParser() const { return parser_.Get() != nullptr; }
  bool RemoveAll() const { return removeAll_; }
  // Effects removed so far, over every copy.
  uint64_t ExcludedEffects() const { return excluded_; }

 private:
  const AIArtStyleParserSuite* Parser() const { return parser_.As<AIArtStyleParserSuite>(); }

  CraftSuites* suites_;
  ArtStyleParserSuiteHolder parser_;
  bool removeAll_;
  uint64_t excluded_ = 0;
};

}  // namespace pexa
