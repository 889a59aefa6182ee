/*
 * Resolves a font name to a host key by trying the catalogue's cached names, then the host's
 * direct find, then a pass over the full font list. A candidate from any of the three counts only
 * when the host reports the same name for its key and does not call it a substitute. The cache and
 * the listed flag live in the catalogue the caller passes in, so lookups that share one catalogue
 * also share the listing.
 */
#include "text/ocr/ocr_font_catalog.h"

#include <vector>

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa_ocr_text {

using pexa::HostCall;
using pexa::RequireOrThrow;
using pexa::ThrowIfSdkError;

namespace {

// The key's name as the host reports it, read into a zeroed buffer of the longest name.
std::string FontName(const AIFontSuite* fonts, AIFontKey font, const char* stage) {
  std::vector<char> buffer(kMaxOcrFontNameBytes, '\0');
  ThrowIfSdkError(HostCall(fonts, &AIFontSuite::GetFontName, font, buffer.data(),
                           static_cast<int32_t>(buffer.size())),
                  stage);
  // The last byte is forced to zero, so the string ends inside the buffer even if the host filled
  // all 1024 bytes.
  buffer.back() = '\0';
  return buffer.data();
}

}  // namespace

OcrFontCatalog::OcrFontCatalog(const SPBasicSuite* basic) : suite_(basic, kAIFontSuite, kAIFontSuiteVersion) {}

void ValidateOcrFontName(const std::string& name) {
  RequireOrThrow(!name.empty() && name.size() <= kMaxOcrFontNameBytes, "Invalid OCR font");
  // Unsigned matters: UTF-8 bytes of 128 and above pass, while as negative signed values they
  // would fail c >= 32.
  for (unsigned char c : name) RequireOrThrow(c >= 32 && c != 127, "Control character in OCR font");
}

bool IsExactOcrFont(OcrFontCatalog& catalog, AIFontKey font, const std::string& name) {
  if (FontName(catalog.fonts(), font, "Check OCR font name") != name) return false;
  ASBoolean substitute = 0;
  ThrowIfSdkError(HostCall(catalog.fonts(), &AIFontSuite::IsSubstituteFont, font, &substitute),
                  "Check OCR font substitution");
  return substitute == 0;
}

std::optional<AIFontKey> FindOcrFont(OcrFontCatalog& catalog, const std::string& name) {
  ValidateOcrFontName(name);
  std::map<std::string, AIFontKey>& names = catalog.names();
  if (auto it = names.find(name); it != names.end() && IsExactOcrFont(catalog, it->second, name)) return it->second;
  // With the full list already in the cache, a miss is final and the host is not searched again.
  if (catalog.listed()) return std::nullopt;

  // A refused or inexact direct answer only sends the search on to the full list.
  AIFontKey found = nullptr;
  if (HostCall(catalog.fonts(), &AIFontSuite::FindFont, name.c_str(), 1, 0, 0, &found) == kNoErr &&
      found != nullptr && IsExactOcrFont(catalog, found, name)) {
    names[name] = found;
    return found;
  }

  int32_t count = 0;
  ThrowIfSdkError(HostCall(catalog.fonts(), &AIFontSuite::CountFonts, &count), "Count OCR fonts");
  RequireOrThrow(count >= 0 && count <= kMaxOcrFonts, "Invalid OCR font catalog");
  for (int32_t i = 0; i < count; ++i) {
    AIFontKey key = nullptr;
    ThrowIfSdkError(HostCall(catalog.fonts(), &AIFontSuite::IndexFontList, i, &key), "Read OCR font catalog");
    std::string listedName = FontName(catalog.fonts(), key, "Read OCR font name");
    if (!listedName.empty()) names[std::move(listedName)] = key;  // a later font of the name wins
  }
  catalog.MarkListed();

  auto it = names.find(name);
  // Listing compares nothing but names, so the key still has to pass the substitute check.
  if (it == names.end() || !IsExactOcrFont(catalog, it->second, name)) return std::nullopt;
  return it->second;
}

}  // namespace pexa_ocr_text
