// "AI Art Style Parser Suite" 8 and 9 (sdk/suites/ai_art_style_parser.h): a parser takes a
// style's live effects into its own copy, where they are counted, read and removed, and makes a
// new style from that copy. Effect and field handles point into the copy.
#include "sdk/suites/ai_art_style_parser.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "simhost/host.h"
#include "simhost/suites/art_style_parser.h"
#include "simhost/suites/art_styles.h"
#include "simhost/suites/served.h"

struct AIParserLiveEffectOpaque {
  simhost::LiveEffect effect;
};
using EffectList = std::vector<std::unique_ptr<AIParserLiveEffectOpaque>>;

struct AIParserPaintFieldOpaque {
  bool stroke = false;
  EffectList effects;
};

struct AIStyleParserOpaque {
  bool parsed = false;
  simhost::StyleParts base;  // everything but the effects, kept for the style made back
  EffectList first;
  EffectList second;
  std::vector<std::unique_ptr<AIParserPaintFieldOpaque>> fields;
};

namespace simhost {
namespace {

constexpr char kName[] = kAIArtStyleParserSuite;

struct StyleParsers {
  std::vector<std::unique_ptr<AIStyleParserOpaque>> live;
  int made = 0;
  AIStyleParserOpaque* Find(AIStyleParser p) {
    for (auto& q : live)
      if (q.get() == p) return q.get();
    return nullptr;
  }
};

StyleParsers& Parsers() { return Host::Current().Service<StyleParsers>(); }

AIStyleParserOpaque* Parsed(AIStyleParser p) {
  AIStyleParserOpaque* q = Parsers().Find(p);
  return q != nullptr && q->parsed ? q : nullptr;
}

AIParserPaintFieldOpaque* FieldOf(AIStyleParserOpaque& p, AIParserPaintField f) {
  for (auto& g : p.fields)
    if (g.get() == f) return g.get();
  return nullptr;
}

// The field among every live parser's, so that a field handle alone is enough.
AIParserPaintFieldOpaque* AnyField(AIParserPaintField f) {
  for (auto& p : Parsers().live)
    if (AIParserPaintFieldOpaque* g = FieldOf(*p, f)) return g;
  return nullptr;
}

bool Holds(const EffectList& list, AIParserLiveEffect e) {
  return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.get() == e; });
}

bool AnyEffect(AIParserLiveEffect e) {
  for (auto& p : Parsers().live) {
    if (Holds(p->first, e) || Holds(p->second, e)) return true;
    for (auto& f : p->fields)
      if (Holds(f->effects, e)) return true;
  }
  return false;
}

EffectList Copy(const std::vector<LiveEffect>& effects) {
  EffectList list;
  for (const LiveEffect& e : effects) list.push_back(std::make_unique<AIParserLiveEffectOpaque>(AIParserLiveEffectOpaque{e}));
  return list;
}

std::vector<LiveEffect> Values(const EffectList& list) {
  std::vector<LiveEffect> out;
  for (const auto& e : list) out.push_back(e->effect);
  return out;
}

ASErr Nth(const EffectList& list, int32_t n, AIParserLiveEffect* effect) {
  if (effect == nullptr || n < 0 || static_cast<size_t>(n) >= list.size()) return kBadParameterCode;
  *effect = list[static_cast<size_t>(n)].get();
  return kNoErr;
}

ASErr Remove(EffectList& list, AIParserLiveEffect effect) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.get() == effect; });
  if (it == list.end()) return kBadParameterCode;
  list.erase(it);
  return kNoErr;
}

ASErr NewParser(AIStyleParser* parser) {
  if (parser == nullptr) return kBadParameterCode;
  StyleParsers& all = Parsers();
  all.live.push_back(std::make_unique<AIStyleParserOpaque>());
  ++all.made;
  *parser = all.live.back().get();
  return kNoErr;
}

ASErr DisposeParser(AIStyleParser parser) {
  auto& live = Parsers().live;
  auto it = std::find_if(live.begin(), live.end(), [&](const auto& p) { return p.get() == parser; });
  if (it == live.end()) return kBadParameterCode;
  live.erase(it);
  return kNoErr;
}

ASErr ParseStyle(AIStyleParser parser, AIArtStyleHandle style) {
  AIStyleParserOpaque* p = Parsers().Find(parser);
  const StyleParts* parts = PartsOfStyle(style);
  if (p == nullptr || parts == nullptr) return kBadParameterCode;
  const Appearance& fx = parts->effects;
  *p = AIStyleParserOpaque{};
  p->parsed = true;
  p->base = *parts;
  p->base.effects = Appearance{};
  p->base.effects.unsafe = fx.unsafe;
  p->first = Copy(fx.first);
  p->second = Copy(fx.second);
  const bool fills = parts->painted && parts->paint.Fills();
  const bool strokes = parts->painted && parts->paint.Strokes();
  if (fills || !fx.fill.empty())
    p->fields.push_back(std::make_unique<AIParserPaintFieldOpaque>(AIParserPaintFieldOpaque{false, Copy(fx.fill)}));
  if (strokes || !fx.stroke.empty())
    p->fields.push_back(std::make_unique<AIParserPaintFieldOpaque>(AIParserPaintFieldOpaque{true, Copy(fx.stroke)}));
  return kNoErr;
}

ASBoolean IsSafe(AIStyleParser parser) {
  const AIStyleParserOpaque* p = Parsed(parser);
  return p != nullptr && !p->base.effects.unsafe;
}

int32_t Count(size_t n) { return static_cast<int32_t>(n); }

int32_t CountFirst(AIStyleParser parser) {
  const AIStyleParserOpaque* p = Parsed(parser);
  return p ? Count(p->first.size()) : 0;
}
int32_t CountSecond(AIStyleParser parser) {
  const AIStyleParserOpaque* p = Parsed(parser);
  return p ? Count(p->second.size()) : 0;
}
int32_t CountFields(AIStyleParser parser) {
  const AIStyleParserOpaque* p = Parsed(parser);
  return p ? Count(p->fields.size()) : 0;
}
int32_t CountFieldEffects(AIParserPaintField field) {
  const AIParserPaintFieldOpaque* f = AnyField(field);
  return f ? Count(f->effects.size()) : 0;
}

ASErr GetFirst(AIStyleParser parser, int32_t n, AIParserLiveEffect* effect) {
  const AIStyleParserOpaque* p = Parsed(parser);
  return p ? Nth(p->first, n, effect) : kBadParameterCode;
}
ASErr GetSecond(AIStyleParser parser, int32_t n, AIParserLiveEffect* effect) {
  const AIStyleParserOpaque* p = Parsed(parser);
  return p ? Nth(p->second, n, effect) : kBadParameterCode;
}
ASErr GetField(AIStyleParser parser, int32_t n, AIParserPaintField* field) {
  const AIStyleParserOpaque* p = Parsed(parser);
  if (p == nullptr || field == nullptr || n < 0 || static_cast<size_t>(n) >= p->fields.size()) return kBadParameterCode;
  *field = p->fields[static_cast<size_t>(n)].get();
  return kNoErr;
}
ASErr GetFieldEffect(AIParserPaintField field, int32_t n, AIParserLiveEffect* effect) {
  const AIParserPaintFieldOpaque* f = AnyField(field);
  return f ? Nth(f->effects, n, effect) : kBadParameterCode;
}

ASErr RemoveFirst(AIStyleParser parser, AIParserLiveEffect effect) {
  AIStyleParserOpaque* p = Parsed(parser);
  return p ? Remove(p->first, effect) : kBadParameterCode;
}
ASErr RemoveSecond(AIStyleParser parser, AIParserLiveEffect effect) {
  AIStyleParserOpaque* p = Parsed(parser);
  return p ? Remove(p->second, effect) : kBadParameterCode;
}
ASErr RemoveFieldEffect(AIStyleParser parser, AIParserPaintField field, AIParserLiveEffect effect) {
  AIStyleParserOpaque* p = Parsed(parser);
  AIParserPaintFieldOpaque* f = p ? FieldOf(*p, field) : nullptr;
  return f ? Remove(f->effects, effect) : kBadParameterCode;
}

ASErr CreateStyle(AIStyleParser parser, AIArtStyleHandle* style) {
  const AIStyleParserOpaque* p = Parsed(parser);
  if (p == nullptr || style == nullptr) return kBadParameterCode;
  StyleParts parts = p->base;
  parts.effects.first = Values(p->first);
  parts.effects.second = Values(p->second);
  for (const auto& f : p->fields) (f->stroke ? parts.effects.stroke : parts.effects.fill) = Values(f->effects);
  *style = InternStyle(parts);
  return kNoErr;
}

ASErr Identify(AIParserLiveEffect effect, const char** name) {
  if (name == nullptr || !AnyEffect(effect)) return kBadParameterCode;
  *name = effect->effect.name.empty() ? nullptr : effect->effect.name.c_str();
  return kNoErr;
}

bool SameList(const EffectList& a, const EffectList& b) { return Values(a) == Values(b); }

ASErr Compare(AIStyleParser a, AIStyleParser b, ASBoolean* same) {
  const AIStyleParserOpaque* p = Parsed(a);
  const AIStyleParserOpaque* q = Parsed(b);
  if (p == nullptr || q == nullptr || same == nullptr) return kBadParameterCode;
  bool equal = SameList(p->first, q->first) && SameList(p->second, q->second) && p->fields.size() == q->fields.size();
  for (size_t i = 0; equal && i < p->fields.size(); ++i)
    equal = p->fields[i]->stroke == q->fields[i]->stroke && SameList(p->fields[i]->effects, q->fields[i]->effects);
  *same = equal;
  return kNoErr;
}

template <int32_t Version>
std::vector<SPSuiteFn> Table() {
  return ServedTable<kName, Version, AIArtStyleParserSuite>()
      .template Put<&AIArtStyleParserSuite::NewParser, NewParser>()
      .template Put<&AIArtStyleParserSuite::DisposeParser, DisposeParser>()
      .template Put<&AIArtStyleParserSuite::ParseStyle, ParseStyle>()
      .template Put<&AIArtStyleParserSuite::IsStyleSafeToChange, IsSafe>()
      .template Put<&AIArtStyleParserSuite::CountFirstListEffects, CountFirst>()
      .template Put<&AIArtStyleParserSuite::CountSecondListEffects, CountSecond>()
      .template Put<&AIArtStyleParserSuite::CountPaintEntries, CountFields>()
      .template Put<&AIArtStyleParserSuite::CountPaintEntryEffects, CountFieldEffects>()
      .template Put<&AIArtStyleParserSuite::GetFirstListEffect, GetFirst>()
      .template Put<&AIArtStyleParserSuite::GetSecondListEffect, GetSecond>()
      .template Put<&AIArtStyleParserSuite::GetPaintEntry, GetField>()
      .template Put<&AIArtStyleParserSuite::GetPaintEntryEffect, GetFieldEffect>()
      .template Put<&AIArtStyleParserSuite::RemoveFirstListEffect, RemoveFirst>()
      .template Put<&AIArtStyleParserSuite::RemoveSecondListEffect, RemoveSecond>()
      .template Put<&AIArtStyleParserSuite::RemovePaintEntryEffect, RemoveFieldEffect>()
      .template Put<&AIArtStyleParserSuite::CreateStyleFromParser, CreateStyle>()
      .template Put<&AIArtStyleParserSuite::IdentifyLiveEffect, Identify>()
      .template Put<&AIArtStyleParserSuite::CompareParsedStyles, Compare>()
      .Take();
}

}  // namespace

StyleParserCounts CountStyleParsers(Host& host) {
  const StyleParsers* p = host.FindService<StyleParsers>();
  return p ? StyleParserCounts{p->made, static_cast<int>(p->live.size())} : StyleParserCounts{};
}

void InstallArtStyleParserSuite(Host& host) {
  host.Suites().Offer(kAIArtStyleParserSuite, 8, Table<8>());
  host.Suites().Offer(kAIArtStyleParserSuite, 9, Table<9>());
}

}  // namespace simhost
