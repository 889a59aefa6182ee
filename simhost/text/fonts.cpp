#include "simhost/text/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <tuple>

#include "simhost/host.h"

namespace simhost {

namespace {

constexpr char kFallbackFamily[] = "DejaVu Sans";

bool SameName(const std::string& a, const std::string& b) {
  auto same = [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(p, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

// Collects a glyph outline as cubic contours, in font units.
struct Decomposer {
  std::vector<GlyphContour> contours;
  Point last;
  static Point P(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }
  static int Move(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->contours.push_back({P(to), {}});
    d->last = P(to);
    return 0;
  }
  static int Line(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    Point a = d->last, b = P(to);
    d->contours.back().cubics.insert(d->contours.back().cubics.end(), {a + (b - a) / 3, a + 2 * (b - a) / 3, b});
    d->last = b;
    return 0;
  }
  static int Conic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    Point a = d->last, q = P(control), b = P(to);
    d->contours.back().cubics.insert(d->contours.back().cubics.end(), {a + 2 * (q - a) / 3, b + 2 * (q - b) / 3, b});
    d->last = b;
    return 0;
  }
  static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->contours.back().cubics.insert(d->contours.back().cubics.end(), {P(c1), P(c2), P(to)});
    d->last = P(to);
    return 0;
  }
};

}  // namespace

Font::Font(FT_Face face, std::string file, int index, uint64_t identity)
    : face_(face), file_(std::move(file)), index_(index), identity_(identity) {
  // HarfBuzz reads the font file itself, in font units: the same shaping anyone gets from it.
  hb_blob_t* blob = hb_blob_create_from_file(file_.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  hb_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  hb_font_set_scale(hb_, static_cast<int>(face->units_per_EM), static_cast<int>(face->units_per_EM));
  const char* ps = FT_Get_Postscript_Name(face);
  postScriptName_ = ps != nullptr ? ps : (face->family_name != nullptr ? face->family_name : "");
  family_ = face->family_name != nullptr ? face->family_name : postScriptName_;
  unitsPerEm_ = face->units_per_EM;
  ascent_ = face->ascender / unitsPerEm_;
  descent_ = -face->descender / unitsPerEm_;
}

Font::~Font() {
  hb_font_destroy(hb_);
  FT_Done_Face(face_);
}

bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint) != 0; }

const std::vector<GlyphContour>& Font::Outline(uint32_t glyph) const {
  auto it = outlines_.find(glyph);
  if (it != outlines_.end()) return it->second;
  Decomposer d;
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
      face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_Funcs funcs{&Decomposer::Move, &Decomposer::Line, &Decomposer::Conic, &Decomposer::Cubic, 0, 0};
    FT_Outline_Decompose(&face_->glyph->outline, &funcs, &d);
  }
  for (GlyphContour& c : d.contours) {
    c.start = {c.start.x / unitsPerEm_, c.start.y / unitsPerEm_};
    for (Point& p : c.cubics) p = {p.x / unitsPerEm_, p.y / unitsPerEm_};
  }
  std::erase_if(d.contours, [](const GlyphContour& c) { return c.cubics.empty(); });
  return outlines_.emplace(glyph, std::move(d.contours)).first->second;
}

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&ft_) != 0) throw std::runtime_error("FreeType cannot start");
  FcInit();
}

FontLibrary::~FontLibrary() {
  fonts_.clear();
  FT_Done_FreeType(ft_);
}

const Font* FontLibrary::Load(const std::string& file, int index) {
  for (const auto& f : fonts_)
    if (f->file() == file && f->faceIndex() == index) return f.get();
  FT_Face face = nullptr;
  if (FT_New_Face(ft_, file.c_str(), index, &face) != 0) return nullptr;
  fonts_.push_back(std::make_unique<Font>(face, file, index, fonts_.size() + 1));
  return fonts_.back().get();
}

// The machine's font of that PostScript name, else of that family (its regular style); null
// when it has neither.
const Font* FontLibrary::Locate(const std::string& name) {
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, nullptr);
  const Font* found = nullptr;
  for (const char* key : {FC_POSTSCRIPT_NAME, FC_FAMILY}) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, key, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcPatternDestroy(pattern);
    FcPattern* best = nullptr;
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
      std::string style = PatternString(set->fonts[i], FC_STYLE);
      if (best == nullptr || style == "Regular" || style == "Book") best = set->fonts[i];
      if (style == "Regular" || style == "Book") break;
    }
    if (best != nullptr) {
      int index = 0;
      FcPatternGetInteger(best, FC_INDEX, 0, &index);
      found = Load(PatternString(best, FC_FILE), index);
    }
    if (set != nullptr) FcFontSetDestroy(set);
    if (found != nullptr) break;
  }
  FcObjectSetDestroy(objects);
  return found;
}

// A substitution is told to the current host (which keeps each line once).
void FontLibrary::Noted(const std::string& name, const Font& font) {
  if (!Host::HasCurrent() || SameName(font.postScriptName(), name) || SameName(font.family(), name)) return;
  Host::Current().Note("font \"" + name + "\" is not available; using \"" + font.postScriptName() + "\"");
}

const Font& FontLibrary::Find(const std::string& name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) {
    Noted(name, *it->second);
    return *it->second;
  }
  const Font* font = Installed(name);
  if (font == nullptr) font = &Fallback();
  byName_[name] = font;
  Noted(name, *font);
  return *font;
}

const Font* FontLibrary::Installed(const std::string& name) {
  auto it = installed_.find(name);
  if (it != installed_.end()) return it->second;
  return installed_[name] = Locate(name);
}

const Font& FontLibrary::Fallback() {
  const Font* font = Installed(kFallbackFamily);
  if (font == nullptr) throw std::runtime_error("the fallback font DejaVu Sans is not installed");
  return *font;
}

const std::vector<const Font*>& FontLibrary::All() {
  if (listed_) return all_;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    int index = 0;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    const Font* f = Load(PatternString(set->fonts[i], FC_FILE), index);
    if (f != nullptr && std::find(all_.begin(), all_.end(), f) == all_.end()) all_.push_back(f);
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(all_.begin(), all_.end(), [](const Font* a, const Font* b) {
    return std::forward_as_tuple(a->postScriptName(), a->file(), a->faceIndex()) <
           std::forward_as_tuple(b->postScriptName(), b->file(), b->faceIndex());
  });
  listed_ = true;
  return all_;
}

const Font& FontLibrary::ForCharacter(const Font& preferred, char32_t codePoint) {
  if (preferred.HasGlyph(codePoint)) return preferred;
  auto key = std::make_pair(&preferred, codePoint);
  if (auto it = byCharacter_.find(key); it != byCharacter_.end()) return *it->second;
  const Font* chosen = &preferred;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, codePoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, codePoint))
      continue;
    int index = 0;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    const Font* f = Load(PatternString(sorted->fonts[i], FC_FILE), index);
    if (f != nullptr && f->HasGlyph(codePoint)) {
      chosen = f;
      break;
    }
  }
  if (sorted != nullptr) FcFontSetDestroy(sorted);
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
  byCharacter_[key] = chosen;
  return *chosen;
}

FontLibrary& MachineFonts() {
  static FontLibrary fonts;
  return fonts;
}

}  // namespace simhost
