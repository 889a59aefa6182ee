// "AIATE Paint Suite" 3: text paint to and from host colours (sdk/suites/aiate_paint.h).
#include "sdk/suites/aiate_paint.h"

#include "simhost/suites/colors.h"
#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// A named array rather than a literal, since ServedTable takes the name as a template argument and
// a string literal can't be one.
constexpr char kName[] = kAIATEPaintSuite;

ASErr GetAIColor(ATEApplicationPaintRef paint, AIColor* color) {
  TextObject* o = CurrentTextRefs().Find(paint, TextRefKind::Paint);
  // Both pointers are checked before the write, so a refused call leaves *color as it was.
  if (o == nullptr || color == nullptr) return kBadParameterCode;
  *color = HostColor(o->paint);
  return kNoErr;
}

ASErr CreateATEApplicationPaint(const AIColor* color, ATEApplicationPaintRef* paint) {
  const Document* doc = CurrentDocument();
  Color c;
  // The document is tested first because ColorOf reads the colour against it. A colour ColorOf
  // can't turn into a host colour is refused and no ref is made.
  if (doc == nullptr || color == nullptr || paint == nullptr || !ColorOf(*doc, *color, &c)) return kBadParameterCode;
  *paint = MakePaintRef(c);
  return kNoErr;
}

}  // namespace

void InstallAIATEPaintSuite(Host& host) {
  constexpr int32_t V = kAIATEPaintSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AIATEPaintSuite>()
                          .Put<&AIATEPaintSuite::GetAIColor, GetAIColor>()
                          .Put<&AIATEPaintSuite::CreateATEApplicationPaint, CreateATEApplicationPaint>()
                          .Take());
}

}  // namespace simhost
