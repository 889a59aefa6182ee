// The font file fontconfig matches to a family name, as the host's text engine finds it: for
// tests that read the same file with FreeType or HarfBuzz themselves.
#pragma once
#include <fontconfig/fontconfig.h>

#include <string>

namespace pexa_test {

struct MatchedFont {
  std::string file;  // empty when nothing matched
  int index = 0;     // the face inside the file
};

inline MatchedFont MatchFont(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  MatchedFont found;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    found.file = reinterpret_cast<const char*>(file);
  if (match != nullptr) FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace pexa_test
