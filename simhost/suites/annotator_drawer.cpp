// "AI Annotator Drawer Suite" 5 to 9: drawing calls on a drawer, recorded in order. The text
// calls take one more argument, 0, from version 6 on; texts are measured as the view sets them
// (simhost/text/annotation_text.h).
#include <cmath>
#include <string>
#include <utility>

#include "simhost/host.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/suites/unimplemented.h"
#ifndef _WIN32
#include "simhost/text/annotation_text.h"
#include "simhost/text/fonts.h"
#endif

namespace simhost {

// Each drawer is allocated on its own, so the pointer handed out stays good when the vector grows
// and moves its elements.
AIAnnotatorDrawer* Drawings::NewDrawer() {
  drawers_.push_back(std::make_unique<AIAnnotatorDrawer>());
  return drawers_.back().get();
}

// Compares addresses without following the pointer, so null or a pointer the host never made can
// be asked about.
bool Drawings::Known(const AIAnnotatorDrawer* drawer) const {
  for (const auto& d : drawers_)
    if (d.get() == drawer) return true;
  return false;
}

namespace {

constexpr char kName[] = kAIAnnotatorDrawerSuite;
constexpr size_t kTableSize = 32;  // beyond every position the plug-in names

// Records the call in the journal and on the drawer; the drawer, or null when unknown.
template <int32_t V, size_t Position, class... Args>
AIAnnotatorDrawer* Note(AIAnnotatorDrawer* drawer, Args... args) {
  // The journal entry is made before the drawer is checked, so a call on an unknown drawer still
  // shows up there. The drawer's own list gets the call last, because the move empties `call`,
  // whose arguments the journal needs first.
  SuiteCall call{kName, V, Position, ArgumentWords(drawer, args...)};
  CurrentSuiteCalls().Record(kName, V, Position, call.arguments);
  if (!Host::Current().Service<Drawings>().Known(drawer)) return nullptr;
  drawer->calls.push_back(std::move(call));
  return drawer;
}

template <int32_t V>
void SetColor(AIAnnotatorDrawer* drawer, const AIRGBColor* color) {
  // A null colour is recorded like the rest but leaves the current colour in force; the function
  // returns nothing, so the caller isn't told.
  if (AIAnnotatorDrawer* d = Note<V, kAIAnnotatorDrawerSetColorPosition>(drawer, color); d && color) d->color = *color;
}

template <int32_t V>
void SetLineWidth(AIAnnotatorDrawer* drawer, double width) {
  if (AIAnnotatorDrawer* d = Note<V, kAIAnnotatorDrawerSetLineWidthPosition>(drawer, width)) d->lineWidth = width;
}

template <int32_t V>
void SetLineDashed(AIAnnotatorDrawer* drawer, ASBoolean dashed) {
  if (AIAnnotatorDrawer* d = Note<V, kAIAnnotatorDrawerSetLineDashedPosition>(drawer, dashed)) d->dashed = dashed;
}

template <int32_t V>
ASErr Line(AIAnnotatorDrawer* drawer, const AIPoint* start, const AIPoint* end) {
  // Note stands first in the condition so that it runs whatever the points are. A call with a null
  // point is therefore in the journal and on a known drawer's list even though it answers
  // kBadParameterCode. The functions below keep the same order.
  return Note<V, kAIAnnotatorDrawerLinePosition>(drawer, start, end) && start && end ? kNoErr : kBadParameterCode;
}

template <int32_t V>
ASErr Rect(AIAnnotatorDrawer* drawer, const AIRect* rect, ASBoolean filled) {
  return Note<V, kAIAnnotatorDrawerRectPosition>(drawer, rect, filled) && rect ? kNoErr : kBadParameterCode;
}

template <int32_t V>
ASErr Polygon(AIAnnotatorDrawer* drawer, const AIPoint* points, uint32_t count, ASBoolean filled) {
  // PointRun joins the pointer with its length, as a bare pointer wouldn't tell the recorder how
  // many points follow. Null points are accepted when the count is 0.
  const bool ok =
      Note<V, kAIAnnotatorDrawerPolygonPosition>(drawer, PointRun{points, count}, count, filled) && (points || !count);
  return ok ? kNoErr : kBadParameterCode;
}

template <int32_t V>
ASErr Path(AIAnnotatorDrawer* drawer, const AIPoint* start, const AIPoint* points, uint32_t pieces, ASBoolean filled) {
  // Each piece takes three points and the start is passed apart from them, so 2 pieces mean a run
  // of 6. The count is widened to size_t before the multiplication, so where size_t has 64 bits a
  // large 32-bit count doesn't wrap.
  const bool ok =
      Note<V, kAIAnnotatorDrawerPathPosition>(drawer, start, PointRun{points, 3 * size_t{pieces}}, pieces, filled) &&
      start && (points || !pieces);
  return ok ? kNoErr : kBadParameterCode;
}

bool ValidText(AIUnicodeStringHandle text) { return Host::Current().Service<UnicodeStrings>().Valid(text); }

// Version 5 has a function of its own because its signature lacks the last argument; calling the
// longer one through a shorter signature would read an argument nobody passed.
ASErr TextV5(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at) {
  return Note<5, kAIAnnotatorDrawerTextPosition>(drawer, text, at) && ValidText(text) && at ? kNoErr
                                                                                            : kBadParameterCode;
}

template <int32_t V>
ASErr Text(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at, int32_t reserved) {
  // The extra argument is recorded but has no part in the answer, so a value other than 0 isn't
  // refused.
  return Note<V, kAIAnnotatorDrawerTextPosition>(drawer, text, at, reserved) && ValidText(text) && at
             ? kNoErr
             : kBadParameterCode;
}

// The box the text takes when drawn at the point: its advances wide, from its fonts' ascent above
// the baseline to their descent below, whole pixels. The Windows build has no text engine and
// estimates: 0.6 em per UTF-16 unit, 0.8 em above the baseline and 0.2 below.
ASErr Measure(const AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at, AIRect* bounds) {
  // The callers pass Note's result straight in, so an unknown drawer arrives here as null and is
  // refused after it has been recorded. *bounds is untouched on refusal.
  if (drawer == nullptr || !ValidText(text) || at == nullptr || bounds == nullptr) return kBadParameterCode;
#ifdef _WIN32
  // Size 10 and 4 units give a width of 24, an ascent of 8 and a descent of 2. Drawn at h 100, v
  // 50, the box is left 100, top 42, right 124, bottom 52.
  const double width = 0.6 * drawer->fontSize * static_cast<double>(text->units.size());
  const double ascent = 0.8 * drawer->fontSize, descent = 0.2 * drawer->fontSize;
#else
  const AnnotationTextLayout layout = LayOutAnnotationText(text->units, drawer->fontName, drawer->fontSize);
  const double width = layout.width, ascent = layout.ascent, descent = layout.descent;
#endif
  bounds->left = at->h;
  // v grows downwards here, so the ascent is subtracted and the descent added. Each distance is
  // rounded by itself, halves away from zero: an ascent of 7.5 moves the top up by 8.
  bounds->top = at->v - static_cast<int32_t>(std::lround(ascent));
  bounds->right = at->h + static_cast<int32_t>(std::lround(width));
  bounds->bottom = at->v + static_cast<int32_t>(std::lround(descent));
  return kNoErr;
}

ASErr MeasureTextV5(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at, ASBoolean flag,
                    AIRect* bounds) {
  // The flag goes into the record and doesn't change the measured box; the version 6 and later
  // form treats it the same way.
  return Measure(Note<5, kAIAnnotatorDrawerMeasureTextPosition>(drawer, text, at, flag, bounds), text, at, bounds);
}

template <int32_t V>
ASErr MeasureText(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle text, const AIPoint* at, ASBoolean flag,
                  AIRect* bounds, int32_t reserved) {
  return Measure(Note<V, kAIAnnotatorDrawerMeasureTextPosition>(drawer, text, at, flag, bounds, reserved), text, at,
                 bounds);
}

template <int32_t V>
void SetFontSize(AIAnnotatorDrawer* drawer, double size) {
  // The size is stored as given, with no range check, and scales each later measurement on this
  // drawer.
  if (AIAnnotatorDrawer* d = Note<V, kAIAnnotatorDrawerSetFontSizePosition>(drawer, size)) d->fontSize = size;
}

template <int32_t V>
ASErr SetFontPreset(AIAnnotatorDrawer* drawer, int32_t preset) {
  AIAnnotatorDrawer* d = Note<V, kAIAnnotatorDrawerSetFontPresetPosition>(drawer, preset);
  if (d == nullptr) return kBadParameterCode;
  // The preset is kept beside the font name and size and changes neither, so Measure, which reads
  // those two, gives the same box before and after.
  d->fontPreset = preset;
  return kNoErr;
}

template <int32_t V>
ASErr SetFontByName(AIAnnotatorDrawer* drawer, AIUnicodeStringHandle name) {
  AIAnnotatorDrawer* d = Note<V, kAIAnnotatorDrawerSetFontByNamePosition>(drawer, name);
  // The handle is checked before its text is read below. Note has already recorded the call, so a
  // refused font name can still be found in the journal.
  if (d == nullptr || !ValidText(name)) return kBadParameterCode;
  std::string font = Host::Current().Service<UnicodeStrings>().Text(name);
#ifndef _WIN32
  // The host draws only with fonts the machine has; it does not fall back here. (The Windows
  // build has no font library and takes any name.)
  if (MachineFonts().Installed(font) == nullptr) return kBadParameterCode;
#endif
  // Assigned after the last check, so a refused name leaves the earlier font in force for
  // measuring.
  d->fontName = std::move(font);
  return kNoErr;
}

template <int32_t V>
std::vector<SPSuiteFn> DrawerTable() {
  // The table starts out full of Unimplemented and the known positions are then overwritten. A
  // position with no function of its own therefore leads to Unimplemented rather than to a null
  // pointer. A new position must stay below kTableSize, as the indexing isn't checked.
  std::vector<SPSuiteFn> table(kTableSize, Unimplemented());
  table[kAIAnnotatorDrawerSetColorPosition] = SlotOf(&SetColor<V>);
  table[kAIAnnotatorDrawerSetLineWidthPosition] = SlotOf(&SetLineWidth<V>);
  table[kAIAnnotatorDrawerSetLineDashedPosition] = SlotOf(&SetLineDashed<V>);
  table[kAIAnnotatorDrawerLinePosition] = SlotOf(&Line<V>);
  table[kAIAnnotatorDrawerRectPosition] = SlotOf(&Rect<V>);
  table[kAIAnnotatorDrawerPolygonPosition] = SlotOf(&Polygon<V>);
  table[kAIAnnotatorDrawerPathPosition] = SlotOf(&Path<V>);
  // The choice is made while compiling, so for version 5 the longer Text and MeasureText aren't
  // instantiated, and the other versions never take the short forms.
  if constexpr (V == 5) {
    table[kAIAnnotatorDrawerTextPosition] = SlotOf(&TextV5);
    table[kAIAnnotatorDrawerMeasureTextPosition] = SlotOf(&MeasureTextV5);
  } else {
    table[kAIAnnotatorDrawerTextPosition] = SlotOf(&Text<V>);
    table[kAIAnnotatorDrawerMeasureTextPosition] = SlotOf(&MeasureText<V>);
  }
  table[kAIAnnotatorDrawerSetFontSizePosition] = SlotOf(&SetFontSize<V>);
  table[kAIAnnotatorDrawerSetFontPresetPosition] = SlotOf(&SetFontPreset<V>);
  table[kAIAnnotatorDrawerSetFontByNamePosition] = SlotOf(&SetFontByName<V>);
  return table;
}

}  // namespace

// Each version gets its own instantiation because V is built into the functions: Note writes it
// into the record, which is how calls through version 6 and version 9 can be told apart.
void InstallAnnotatorDrawerSuite(Host& host) {
  host.Suites().Offer(kAIAnnotatorDrawerSuite, 5, DrawerTable<5>());
  host.Suites().Offer(kAIAnnotatorDrawerSuite, 6, DrawerTable<6>());
  host.Suites().Offer(kAIAnnotatorDrawerSuite, 7, DrawerTable<7>());
  host.Suites().Offer(kAIAnnotatorDrawerSuite, 8, DrawerTable<8>());
  host.Suites().Offer(kAIAnnotatorDrawerSuite, 9, DrawerTable<9>());
}

}  // namespace simhost
