// OCR text must be set in exactly the font the recognition named, never in a substitute. A
// catalogue lives for one request: it resolves names through its cache, then the host's find by
// PostScript name, and only when that misses by listing every installed font, at most once.
//
// Host failures throw "<stage> (SDK <code>)"; a name that is not found is no failure here, the
// caller decides what it means.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/suites/scoped_suite.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_font.h"

namespace pexa_ocr_text {

inline constexpr size_t kMaxOcrFontNameBytes = 1024;
inline constexpr int32_t kMaxOcrFonts = 100000;

class OcrFontCatalog {
 public:
  // Acquires the font suite ("AI Font Suite (SDK <code>)" when the host refuses it).
  explicit OcrFontCatalog(const SPBasicSuite* basic);

  const AIFontSuite* fonts() const { return suite_.As<AIFontSuite>(); }
  std::map<std::string, AIFontKey>& names() { return names_; }
  bool listed() const { return listed_; }
  void MarkListed() { listed_ = true; }

 private:
  pexa::ScopedSuite suite_;
  std::map<std::string, AIFontKey> names_;  // UTF-8 bytes to key
  bool listed_ = false;
};

// 1 to kMaxOcrFontNameBytes bytes ("Invalid OCR font"), none below 32 or 127 ("Control
// character in OCR font").
void ValidateOcrFontName(const std::string& name);

// The host names the key `name` byte for byte and does not substitute it.
bool IsExactOcrFont(OcrFontCatalog& catalog, AIFontKey font, const std::string& name);

// The key of exactly that font, or nothing.
std::optional<AIFontKey> FindOcrFont(OcrFontCatalog& catalog, const std::string& name);

}  // namespace pexa_ocr_text
