// "ATE TextRange Suite" 1: ranges of the current document's stories (sdk/suites/ate_text_range.h).
#include "sdk/suites/ate_text_range.h"

#include <algorithm>

#include "simhost/suites/ate_faults.h"
#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"
#include "simhost/suites/text_selection.h"

namespace simhost {

namespace {

// Serves text ranges, each a story plus a start and end position, through a table of plain
// functions. A call resolves its reference with RangeOf, which yields the range object and its
// story, then checks its arguments and reads or edits the story. A story holds text, character
// features and paragraph features in three arrays indexed by the same position, so edits must keep
// them in step. Answers that are objects, such as features or frame lists, go back as new
// references. A reference that doesn't resolve gives kATEBadParameter; positions outside the story
// give kATEOutOfRange.
constexpr char kName[] = kATETextRangeSuite;
constexpr auto K = TextRefKind::Range;

// The range's object and its live story, positions clamped; null when either is gone.
TextObject* RangeOf(ATETextRangeRef ref, Story** story) {
  TextObject* o = CurrentTextRefs().Find(ref, K);
  if (o == nullptr) return nullptr;
  *story = LiveStory(o->span.story);
  if (*story == nullptr) return nullptr;
  // The clamp is written into the stored range, not a copy, so positions cut back by a shorter
  // story stay cut back if the text grows again. Callers can index the story with the span without
  // further checks.
  Clamp(**story, o->span);
  return o;
}

// Shared by the three position getters: `field` picks a number out of the span after RangeOf has
// clamped it, so a getter can't report a position past the end of the text.
template <class T>
ATEErr Read(ATETextRangeRef ref, T* out, int32_t (*field)(const TextSpan&)) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || out == nullptr) return kATEBadParameter;
  *out = field(o->span);
  return kATENoError;
}

ATEErr Clone(ATETextRangeRef ref, ATETextRangeRef* copy) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || copy == nullptr) return kATEBadParameter;
  *copy = MakeRangeRef(o->span);
  return kATENoError;
}

// Resolves the range first, so a range whose story is gone gives an error rather than a reference
// to a dead story.
ATEErr GetStory(ATETextRangeRef ref, ATEStoryRef* story) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || story == nullptr) return kATEBadParameter;
  *story = MakeStoryRef(o->span.story);
  return kATENoError;
}

ATEErr GetStart(ATETextRangeRef ref, int32_t* v) {
  return Read(ref, v, [](const TextSpan& s) { return s.start; });
}
ATEErr GetEnd(ATETextRangeRef ref, int32_t* v) {
  return Read(ref, v, [](const TextSpan& s) { return s.end; });
}
ATEErr GetSize(ATETextRangeRef ref, int32_t* v) {
  return Read(ref, v, [](const TextSpan& s) { return s.end - s.start; });
}

// SetStart and SetEnd come through here too, so this is the one place where new positions are
// checked.
ATEErr SetRange(ATETextRangeRef ref, int32_t start, int32_t end) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr) return kATEBadParameter;
  // An end equal to the text size is allowed: in a story of 10 units, 10..10 is an empty range at
  // the end, while 4..11 and 6..5 are refused and leave the positions alone.
  if (start < 0 || end < start || end > static_cast<int32_t>(s->text.size())) return kATEOutOfRange;
  o->span.start = start;
  o->span.end = end;
  return kATENoError;
}

// The end stays put, so a start beyond it is refused rather than pushing the end along: on 2..5, a
// start of 6 gives kATEOutOfRange.
ATEErr SetStart(ATETextRangeRef ref, int32_t start) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  return o == nullptr ? kATEBadParameter : SetRange(ref, start, o->span.end);
}

ATEErr SetEnd(ATETextRangeRef ref, int32_t end) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  return o == nullptr ? kATEBadParameter : SetRange(ref, o->span.start, end);
}

// Copies UTF-16 units without a terminator. `count` receives the number copied, not the size of
// the range: a capacity of 4 on the range 2..9 gives 4, and GetSize tells the full 7. A null
// buffer is accepted only with capacity 0.
ATEErr GetContents(ATETextRangeRef ref, ATEUnicode* buffer, int32_t capacity, int32_t* count) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || count == nullptr || capacity < 0 || (buffer == nullptr && capacity > 0)) return kATEBadParameter;
  int32_t n = std::min(capacity, o->span.end - o->span.start);
  std::copy_n(s->text.begin() + o->span.start, n, buffer);
  *count = n;
  return kATENoError;
}

// The local features new text at `at` takes: those of the character before it.
CharFeatures FeaturesAt(const Story& s, size_t at) {
  // An empty story has no character to take after, so the text gets unset features. Otherwise
  // position 3 takes those of character 2, and position 0, with nothing before it, those of
  // character 0.
  if (s.chars.empty()) return {};
  return s.chars[at > 0 ? std::min(at, s.chars.size()) - 1 : 0];
}

// Both insert calls end here, and the range grows to cover the new text on either side: 2..5 with
// three units inserted becomes 2..8, whether they went in at 5 or at 2.
ATEErr Insert(ATETextRangeRef ref, const ATEUnicode* text, int32_t length, bool after) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || length < 0 || (text == nullptr && length > 0)) return kATEBadParameter;
  size_t at = static_cast<size_t>(after ? o->span.end : o->span.start);
  std::u16string units(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
  // Simulated engine misbehaviour, for InsertAfter only: the last unit is swapped for the
  // replacement character. The length stays the same, so only reading the text back reveals it.
  if (after && !units.empty() && AlterInsertedText()) units.back() = u'\uFFFD';
  // FeaturesAt runs before the insertion, as an argument, so it sees the neighbours as they were.
  s->Insert(at, units, FeaturesAt(*s, at));
  o->span.end += length;
  return kATENoError;
}

// The simulated fault is asked for before the reference is checked, so it is reported even for a
// bad range. InsertBefore has no such hook.
ATEErr InsertAfter(ATETextRangeRef ref, const ATEUnicode* text, int32_t length) {
  if (ATEErr fault = TextEngineFault(TextEngineFaults::Call::InsertAfter)) return fault;
  return Insert(ref, text, length, true);
}
ATEErr InsertBefore(ATETextRangeRef ref, const ATEUnicode* text, int32_t length) { return Insert(ref, text, length, false); }

// Appends the source's text along with its character and paragraph features, where Insert would
// give the text its neighbour's character features. It calls the story directly, so neither the
// InsertAfter fault nor the altered last unit applies.
ATEErr InsertRangeAfter(ATETextRangeRef ref, ATETextRangeRef source) {
  Story *s, *from;
  TextObject* o = RangeOf(ref, &s);
  TextObject* src = RangeOf(source, &from);
  if (o == nullptr || src == nullptr) return kATEBadParameter;
  // Copied first: the source may be this very story.
  auto b = static_cast<size_t>(src->span.start), e = static_cast<size_t>(src->span.end);
  std::u16string units = from->text.substr(b, e - b);
  std::vector<CharFeatures> chars(from->chars.begin() + b, from->chars.begin() + e);
  std::vector<ParaFeatures> paras(from->paras.begin() + b, from->paras.begin() + e);
  auto at = static_cast<size_t>(o->span.end);
  // The unset features only make room; the two copies below overwrite them at the same positions,
  // and they need the arrays to have grown by the inserted length first.
  s->Insert(at, units, {});
  std::copy(chars.begin(), chars.end(), s->chars.begin() + static_cast<std::ptrdiff_t>(at));
  std::copy(paras.begin(), paras.end(), s->paras.begin() + static_cast<std::ptrdiff_t>(at));
  o->span.end += static_cast<int32_t>(units.size());
  return kATENoError;
}

// Unlike InsertAfter, the reference is checked before the simulated fault, and a fault returns
// before any text is erased.
ATEErr Remove(ATETextRangeRef ref) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr) return kATEBadParameter;
  if (ATEErr fault = TextEngineFault(TextEngineFaults::Call::Remove)) return fault;
  s->Erase(static_cast<size_t>(o->span.start), static_cast<size_t>(o->span.end));
  // The range collapses to where the text was: 2..5 becomes 2..2 and can still take insertions.
  o->span.end = o->span.start;
  return kATENoError;
}

// The characters whose features a range reads: its own, or the one before an empty range.
std::pair<size_t, size_t> FeatureSpan(const Story& s, const TextSpan& span) {
  auto b = static_cast<size_t>(span.start), e = static_cast<size_t>(span.end);
  // An empty story gives an empty span back, since there is no character to fall back on.
  if (b < e || s.chars.empty()) return {b, e};
  // An empty range at 4 reads character 3, as 3..4; at 0 it reads the first character, as 0..1.
  size_t at = b > 0 ? b - 1 : 0;
  return {at, at + 1};
}

// Compares the characters' resolved styles attribute by attribute and sets only those on which
// they all agree: with fonts A, A, B the font stays unset while other shared attributes are still
// reported.
CharFeatures UniqueResolved(const Story& s, const TextSpan& span) {
  auto [b, e] = FeatureSpan(s, span);
  std::vector<CharStyle> styles;
  for (size_t i = b; i < e; ++i) styles.push_back(Resolve(s.chars[i]));
  // In an empty story the default style stands in, so every attribute is reported and styles[0]
  // exists for the macro.
  if (styles.empty()) styles.push_back(CharStyle{});
  CharFeatures out;
#define PEXA_UNIQUE(m)                                                                                   \
  if (std::all_of(styles.begin(), styles.end(), [&](const CharStyle& c) { return c.m == styles[0].m; })) \
    out.m = styles[0].m;
  PEXA_CHAR_ATTRIBUTES(PEXA_UNIQUE)
#undef PEXA_UNIQUE
  return out;
}

// Works on the stored features without resolving them: an attribute is reported only when each
// character sets it itself, to the same value. One character that leaves it unset is enough to
// leave it out.
CharFeatures UniqueLocal(const Story& s, const TextSpan& span) {
  auto [b, e] = FeatureSpan(s, span);
  CharFeatures out;
  // Needed for an empty story: all_of over nothing is true, so the macro would go on to read
  // chars[b] past the end.
  if (b >= e) return out;
#define PEXA_UNIQUE(m)                                                                                    \
  if (std::all_of(s.chars.begin() + b, s.chars.begin() + e, [&](const CharFeatures& c) {                  \
        return c.m.has_value() && c.m == s.chars[b].m;                                                    \
      }))                                                                                                 \
    out.m = s.chars[b].m;
  PEXA_CHAR_ATTRIBUTES(PEXA_UNIQUE)
#undef PEXA_UNIQUE
  return out;
}

ATEErr GetCharFeatures(ATETextRangeRef ref, ATECharFeaturesRef* features, bool local) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || features == nullptr) return kATEBadParameter;
  CharFeatures f = local ? UniqueLocal(*s, o->span) : UniqueResolved(*s, o->span);
  // A font reads as the machine's font it stands for.
  if (!local && f.font) f.font = MachineFonts().Find(*f.font).postScriptName();
  *features = MakeCharFeaturesRef(std::move(f));
  return kATENoError;
}

ATEErr GetUniqueCharFeatures(ATETextRangeRef ref, ATECharFeaturesRef* f) { return GetCharFeatures(ref, f, false); }
ATEErr GetUniqueLocalCharFeatures(ATETextRangeRef ref, ATECharFeaturesRef* f) { return GetCharFeatures(ref, f, true); }

// With `replace`, each character takes the whole feature set, so attributes unset in it are
// cleared. Without it, only the attributes that are set are written and the others survive. An
// empty range changes nothing and still succeeds.
ATEErr SetCharFeatures(ATETextRangeRef ref, ATECharFeaturesRef features, bool replace) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  TextObject* f = CurrentTextRefs().Find(features, TextRefKind::CharFeatures);
  if (o == nullptr || f == nullptr) return kATEBadParameter;
  using Call = TextEngineFaults::Call;
  if (ATEErr fault = TextEngineFault(replace ? Call::SetLocalCharFeatures : Call::ReplaceOrAddLocalCharFeatures))
    return fault;
  // Names an attribute that the additive call silently skips while reporting success. It is
  // compared with the attribute's name as the macro spells it, so the two spellings must match.
  const std::string& dropped = replace ? std::string() : DroppedCharAttribute();
  for (auto i = static_cast<size_t>(o->span.start); i < static_cast<size_t>(o->span.end); ++i) {
    if (replace) {
      s->chars[i] = f->chars;
      continue;
    }
#define PEXA_ADD(m) \
  if (f->chars.m && dropped != #m) s->chars[i].m = f->chars.m;
    PEXA_CHAR_ATTRIBUTES(PEXA_ADD)
#undef PEXA_ADD
  }
  return kATENoError;
}

ATEErr SetLocalCharFeatures(ATETextRangeRef ref, ATECharFeaturesRef f) { return SetCharFeatures(ref, f, true); }
ATEErr ReplaceOrAddLocalCharFeatures(ATETextRangeRef ref, ATECharFeaturesRef f) { return SetCharFeatures(ref, f, false); }

// The first characters of the paragraphs a range touches.
std::vector<size_t> ParagraphStarts(const Story& s, const TextSpan& span) {
  std::vector<size_t> starts;
  size_t at = static_cast<size_t>(span.start);
  // The body runs before the test, so an empty range still finds the paragraph it stands in. With
  // paragraphs 0..4 and 4..9, the range 2..6 gives 0 and 4, while 2..4 gives only 0, as it ends
  // where the second begins.
  do {
    size_t b, e;
    s.Paragraph(at, &b, &e);
    // A paragraph starting at the very end of the text has no character, so its start would be no
    // valid index into `paras`.
    if (b < s.text.size()) starts.push_back(b);
    // Stops when the paragraph doesn't reach past the current position; otherwise the loop would
    // not advance.
    if (e <= at) break;
    at = e;
  } while (at < static_cast<size_t>(span.end));
  return starts;
}

// Reads each paragraph through its first character's entry and reports the attributes on which all
// of them agree.
ATEErr GetUniqueParaFeatures(ATETextRangeRef ref, ATEParaFeaturesRef* features) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || features == nullptr) return kATEBadParameter;
  std::vector<size_t> starts = ParagraphStarts(*s, o->span);
  ParaFeatures defaults{0, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::vector<ParaFeatures> paras;
  // Unset attributes are filled with zeros before comparing, so a paragraph that leaves one unset
  // agrees with one that sets it to 0.
  for (size_t b : starts) {
    ParaFeatures p = s->paras[b];
#define PEXA_DEFAULT(m) \
  if (!p.m) p.m = defaults.m;
    PEXA_PARA_ATTRIBUTES(PEXA_DEFAULT)
#undef PEXA_DEFAULT
    paras.push_back(p);
  }
  if (paras.empty()) paras.push_back(defaults);
  ParaFeatures out;
#define PEXA_UNIQUE(m) \
  if (std::all_of(paras.begin(), paras.end(), [&](const ParaFeatures& p) { return p.m == paras[0].m; })) out.m = paras[0].m;
  PEXA_PARA_ATTRIBUTES(PEXA_UNIQUE)
#undef PEXA_UNIQUE
  *features = MakeParaFeaturesRef(out);
  return kATENoError;
}

// Features go to whole paragraphs, even where the range covers only part of one, and an empty
// range changes the paragraph it stands in. `replace` overwrites the entire set; otherwise only
// set attributes are written.
ATEErr SetParaFeatures(ATETextRangeRef ref, ATEParaFeaturesRef features, bool replace) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  TextObject* f = CurrentTextRefs().Find(features, TextRefKind::ParaFeatures);
  if (o == nullptr || f == nullptr) return kATEBadParameter;
  for (size_t b : ParagraphStarts(*s, o->span)) {
    size_t pb, pe;
    s->Paragraph(b, &pb, &pe);
    // Each character of the paragraph gets the same entry, so the one at its start, which
    // GetUniqueParaFeatures reads, matches the rest.
    for (size_t i = pb; i < pe; ++i) {
      if (replace) {
        s->paras[i] = f->paras;
        continue;
      }
#define PEXA_ADD(m) \
  if (f->paras.m) s->paras[i].m = f->paras.m;
      PEXA_PARA_ATTRIBUTES(PEXA_ADD)
#undef PEXA_ADD
    }
  }
  return kATENoError;
}

ATEErr SetLocalParaFeatures(ATETextRangeRef ref, ATEParaFeaturesRef f) { return SetParaFeatures(ref, f, true); }
ATEErr ReplaceOrAddLocalParaFeatures(ATETextRangeRef ref, ATEParaFeaturesRef f) { return SetParaFeatures(ref, f, false); }

ATEErr Select(ATETextRangeRef ref, ATEBool8 add) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr) return kATEBadParameter;
  CurrentTextSelection().Select({o->span}, add != 0);
  return kATENoError;
}

ATEErr DeSelect(ATETextRangeRef ref) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr) return kATEBadParameter;
  CurrentTextSelection().Deselect({o->span});
  return kATENoError;
}

// Lays the story out afresh and records the frames that show the range at this moment; the list is
// built once, here.
ATEErr GetTextFramesIterator(ATETextRangeRef ref, ATETextFramesIteratorRef* frames) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || frames == nullptr) return kATEBadParameter;
  TextObject it{TextRefKind::FramesIterator};
  StoryLayout layout = LayOutStory(*CurrentDocument(), o->span.story, MachineFonts());
  for (const FrameLayout& f : layout.frames) {
    auto b = static_cast<size_t>(o->span.start), e = static_cast<size_t>(o->span.end);
    // An empty range counts as shown at both edges of a frame: with frames 0..5 and 5..9, 5..5
    // lists both. A range with text must overlap, so 5..7 lists only the second.
    bool shows = b == e ? f.start <= b && b <= f.end : f.start < e && b < f.end;
    if (shows) it.frames.push_back(f.frame);
  }
  *frames = CurrentTextRefs().Make<ATETextFramesIteratorRef>(std::move(it));
  return kATENoError;
}

// Joins the ink boxes from each frame the story flows through. Frames that yield no box are
// skipped, so they don't stretch the result.
ATEErr GetInkBounds(ATETextRangeRef ref, AIRealRect* bounds) {
  Story* s;
  TextObject* o = RangeOf(ref, &s);
  if (o == nullptr || bounds == nullptr) return kATEBadParameter;
  std::optional<Rect> box;
  StoryLayout layout = LayOutStory(*CurrentDocument(), o->span.story, MachineFonts());
  for (const FrameLayout& f : layout.frames)
    if (auto r = InkBounds(f, static_cast<size_t>(o->span.start), static_cast<size_t>(o->span.end))) Unite(box, *r);
  // A range without ink succeeds with a default rectangle, so the caller can't tell it by the
  // error code.
  Rect r = box.value_or(Rect{});
  *bounds = {r.left, r.top, r.right, r.bottom};
  return kATENoError;
}

}  // namespace

// The suite's name is a template argument here, which a string literal can't be; that is why kName
// is a named array.
void InstallATETextRangeSuite(Host& host) {
  constexpr int32_t V = kATETextRangeSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATETextRangeSuite>()
                          .Put<&ATETextRangeSuite::AddRef, AddRefText<ATETextRangeRef, K>>()
                          .Put<&ATETextRangeSuite::Release, ReleaseText<ATETextRangeRef, K>>()
                          .Put<&ATETextRangeSuite::Clone, Clone>()
                          .Put<&ATETextRangeSuite::GetStory, GetStory>()
                          .Put<&ATETextRangeSuite::GetStart, GetStart>()
                          .Put<&ATETextRangeSuite::SetStart, SetStart>()
                          .Put<&ATETextRangeSuite::GetEnd, GetEnd>()
                          .Put<&ATETextRangeSuite::SetEnd, SetEnd>()
                          .Put<&ATETextRangeSuite::GetSize, GetSize>()
                          .Put<&ATETextRangeSuite::SetRange, SetRange>()
                          .Put<&ATETextRangeSuite::GetContents, GetContents>()
                          .Put<&ATETextRangeSuite::InsertAfter, InsertAfter>()
                          .Put<&ATETextRangeSuite::InsertBefore, InsertBefore>()
                          .Put<&ATETextRangeSuite::InsertRangeAfter, InsertRangeAfter>()
                          .Put<&ATETextRangeSuite::Remove, Remove>()
                          .Put<&ATETextRangeSuite::GetUniqueCharFeatures, GetUniqueCharFeatures>()
                          .Put<&ATETextRangeSuite::GetUniqueLocalCharFeatures, GetUniqueLocalCharFeatures>()
                          .Put<&ATETextRangeSuite::SetLocalCharFeatures, SetLocalCharFeatures>()
                          .Put<&ATETextRangeSuite::ReplaceOrAddLocalCharFeatures, ReplaceOrAddLocalCharFeatures>()
                          .Put<&ATETextRangeSuite::GetUniqueParaFeatures, GetUniqueParaFeatures>()
                          .Put<&ATETextRangeSuite::SetLocalParaFeatures, SetLocalParaFeatures>()
                          .Put<&ATETextRangeSuite::ReplaceOrAddLocalParaFeatures, ReplaceOrAddLocalParaFeatures>()
                          .Put<&ATETextRangeSuite::Select, Select>()
                          .Put<&ATETextRangeSuite::DeSelect, DeSelect>()
                          .Put<&ATETextRangeSuite::GetTextFramesIterator, GetTextFramesIterator>()
                          .Put<&ATETextRangeSuite::GetInkBounds, GetInkBounds>()
                          .Take());
}

}  // namespace simhost
