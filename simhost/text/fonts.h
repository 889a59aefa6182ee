// The machine's fonts: found by name through fontconfig, loaded with FreeType and shaped with
// HarfBuzz. A name the machine lacks falls back to DejaVu Sans and the current host's log says
// so (Host::HostLog); a character a font has no glyph for is set in the first font fontconfig
// offers that has one. Find throws std::runtime_error when not even DejaVu Sans is installed.
//
// Fonts live as long as their library; pointers to them stay valid until then.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simhost/document/geometry.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace simhost {

// One closed contour of a glyph outline as cubic pieces: start, then three points per piece.
struct GlyphContour {
  Point start;
  std::vector<Point> cubics;  // c1, c2, end for each piece
};

class Font {
 public:
  Font(FT_Face face, std::string file, int index, uint64_t identity);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& postScriptName() const { return postScriptName_; }
  const std::string& family() const { return family_; }
  const std::string& file() const { return file_; }
  int faceIndex() const { return index_; }
  uint64_t identity() const { return identity_; }
  double unitsPerEm() const { return unitsPerEm_; }
  // Ascent and descent (positive below the baseline) in em.
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }
  bool HasGlyph(char32_t codePoint) const;
  // A HarfBuzz font at a scale of one unit per font unit.
  hb_font_t* shaper() const { return hb_; }
  // The glyph's outline in em (y up); empty for a glyph with no outline (a space).
  const std::vector<GlyphContour>& Outline(uint32_t glyph) const;

 private:
  FT_Face face_;
  hb_font_t* hb_;
  std::string file_;
  int index_;
  uint64_t identity_;
  std::string postScriptName_;
  std::string family_;
  double unitsPerEm_;
  double ascent_;
  double descent_;
  mutable std::map<uint32_t, std::vector<GlyphContour>> outlines_;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font of a PostScript or family name; the fallback font for a name the machine lacks.
  const Font& Find(const std::string& name);
  // A font that has a glyph for the character, `preferred` when it has one.
  const Font& ForCharacter(const Font& preferred, char32_t codePoint);
  // The font of a PostScript or family name as Find resolves it, null for a name the machine
  // lacks (no fallback, no note).
  const Font* Installed(const std::string& name);
  // The font Find falls back to.
  const Font& Fallback();
  // Every font fontconfig lists, ordered by PostScript name, then file and face.
  const std::vector<const Font*>& All();

 private:
  const Font* Load(const std::string& file, int index);
  const Font* Locate(const std::string& name);
  void Noted(const std::string& name, const Font& font);

  FT_Library ft_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::map<std::string, const Font*> byName_;
  std::map<std::string, const Font*> installed_;
  std::vector<const Font*> all_;
  bool listed_ = false;
  std::map<std::pair<const Font*, char32_t>, const Font*> byCharacter_;
};

// The machine's fonts, loaded once per process (the renderer and every host share them).
FontLibrary& MachineFonts();

}  // namespace simhost
