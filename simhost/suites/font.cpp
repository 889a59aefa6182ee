// "AI Font Suite" 6: the machine's fonts as fontconfig lists them, keyed by opaque keys and named
// by PostScript name as the text engine names them (sdk/suites/ai_font.h).
//
// Find resolves a name as the text engine does (fontconfig's PostScript name, else its family
// name, letter case ignored), by either option, so it may answer a font whose name differs from
// the one asked. A name the
// machine lacks answers a substitute key: named as asked, as a document names a missing font,
// marked as a substitute and set in the fallback font. Keys live as long as the process's fonts.
#include "sdk/suites/ai_font.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "simhost/suites/font_faults.h"
#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

struct AIFontOpaque {
  const simhost::Font* font;
  std::string name;
  bool substitute;
};

namespace simhost {

namespace {

constexpr char kName[] = kAIFontSuite;

class FontKeys {
 public:
  AIFontKey Of(const Font& font) {
    std::unique_ptr<AIFontOpaque>& key = installed_[&font];
    if (key == nullptr) key = Keep(AIFontOpaque{&font, font.postScriptName(), false});
    return key.get();
  }
  AIFontKey Substitute(const std::string& name) {
    std::unique_ptr<AIFontOpaque>& key = substitutes_[name];
    if (key == nullptr) key = Keep(AIFontOpaque{&MachineFonts().Fallback(), name, true});
    return key.get();
  }
  const AIFontOpaque* Find(AIFontKey key) const { return valid_.count(key) != 0 ? key : nullptr; }

 private:
  std::unique_ptr<AIFontOpaque> Keep(AIFontOpaque record) {
    auto key = std::make_unique<AIFontOpaque>(std::move(record));
    valid_.insert(key.get());
    return key;
  }
  std::map<const Font*, std::unique_ptr<AIFontOpaque>> installed_;
  std::map<std::string, std::unique_ptr<AIFontOpaque>> substitutes_;
  std::set<AIFontKey> valid_;
};

FontKeys& Keys() {
  static FontKeys keys;
  return keys;
}

ASErr FindFont(const char* name, int32_t byPostScriptName, int32_t reserved1, int32_t reserved2, AIFontKey* font) {
  if (name == nullptr || font == nullptr || (byPostScriptName != 0 && byPostScriptName != 1) || reserved1 != 0 ||
      reserved2 != 0 || *name == '\0')
    return kBadParameterCode;
  const Font* found = MachineFonts().Installed(name);
  *font = found != nullptr ? Keys().Of(*found) : Keys().Substitute(name);
  return kNoErr;
}

ASErr CountFonts(int32_t* count) {
  if (count == nullptr) return kBadParameterCode;
  const FontFaults* faults = CurrentFontFaults();
  *count = faults != nullptr && faults->count ? *faults->count
                                              : static_cast<int32_t>(MachineFonts().All().size());
  return kNoErr;
}

ASErr IndexFontList(int32_t index, AIFontKey* font) {
  if (font == nullptr) return kBadParameterCode;
  const std::vector<const Font*>& all = MachineFonts().All();
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return kBadParameterCode;
  *font = Keys().Of(*all[static_cast<size_t>(index)]);
  return kNoErr;
}

ASErr GetFontName(AIFontKey font, char* name, int32_t capacity) {
  const AIFontOpaque* key = Keys().Find(font);
  if (key == nullptr || name == nullptr || capacity <= 0) return kBadParameterCode;
  size_t n = std::min(key->name.size(), static_cast<size_t>(capacity) - 1);
  std::memcpy(name, key->name.data(), n);
  name[n] = '\0';
  return kNoErr;
}

ASErr IsSubstituteFont(AIFontKey font, ASBoolean* substitute) {
  const AIFontOpaque* key = Keys().Find(font);
  if (key == nullptr || substitute == nullptr) return kBadParameterCode;
  *substitute = key->substitute ? 1 : 0;
  return kNoErr;
}

ASErr FontKeyToATEFont(AIFontKey font, ATEFontRef* ateFont) {
  const AIFontOpaque* key = Keys().Find(font);
  if (key == nullptr || ateFont == nullptr) return kBadParameterCode;
  const FontFaults* faults = CurrentFontFaults();
  *ateFont = faults != nullptr && faults->nullATEFont ? nullptr : MakeFontRef(*key->font);
  return kNoErr;
}

}  // namespace

void InstallFontSuite(Host& host) {
  constexpr int32_t V = kAIFontSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AIFontSuite>()
                          .Put<&AIFontSuite::FindFont, FindFont>()
                          .Put<&AIFontSuite::CountFonts, CountFonts>()
                          .Put<&AIFontSuite::IndexFontList, IndexFontList>()
                          .Put<&AIFontSuite::GetFontName, GetFontName>()
                          .Put<&AIFontSuite::IsSubstituteFont, IsSubstituteFont>()
                          .Put<&AIFontSuite::FontKeyToATEFont, FontKeyToATEFont>()
                          .Take());
}

}  // namespace simhost
