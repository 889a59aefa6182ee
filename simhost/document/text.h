// Text of a document: stories (the text and its character and paragraph features) and the text
// frames they flow through. A story's text is kept as UTF-16 code units, as the text engine
// counts them; each unit carries its own local features.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simhost/document/color.h"
#include "simhost/document/geometry.h"

namespace simhost {

enum class StoryId : uint64_t { None = 0 };
enum class ArtId : uint64_t;  // simhost/document/art.h

// Character attributes as applied locally: an absent attribute is not assigned and reads the
// story default (CharStyle's own values).
struct CharFeatures {
  std::optional<std::string> font;  // PostScript or family name as given
  std::optional<double> fontSize;
  std::optional<double> horizontalScale;
  std::optional<double> verticalScale;
  std::optional<int32_t> tracking;  // thousandths of an em
  std::optional<double> baselineShift;
  std::optional<bool> autoLeading;
  std::optional<double> leading;
  std::optional<Color> fillColor;
  std::optional<bool> fill;
  std::optional<Color> strokeColor;
  std::optional<bool> stroke;
  std::optional<bool> fillOverprint;
  std::optional<bool> strokeOverprint;
  std::optional<double> lineWidth;
  std::optional<bool> underline;
  std::optional<bool> strikethrough;
  std::optional<double> characterRotation;  // degrees, counter-clockwise
  // Kept as set; the layout draws every character at the normal value 0.
  std::optional<int32_t> capitals;
  std::optional<int32_t> baselinePosition;
  std::optional<int32_t> openTypePosition;
  bool operator==(const CharFeatures&) const = default;
};

// Each member of CharFeatures and CharStyle, for code that treats them all alike.
#define PEXA_CHAR_ATTRIBUTES(X)                                                                       \
  X(font) X(fontSize) X(horizontalScale) X(verticalScale) X(tracking) X(baselineShift) X(autoLeading) \
  X(leading) X(fillColor) X(fill) X(strokeColor) X(stroke) X(fillOverprint) X(strokeOverprint)         \
  X(lineWidth) X(underline) X(strikethrough) X(characterRotation) X(capitals) X(baselinePosition)     \
  X(openTypePosition)

// Every character attribute with its value: the local one, else the default.
struct CharStyle {
  std::string font = "DejaVu Sans";
  double fontSize = 12;
  double horizontalScale = 1;
  double verticalScale = 1;
  int32_t tracking = 0;
  double baselineShift = 0;
  bool autoLeading = true;
  double leading = 14.4;
  Color fillColor = Color::Gray(1);
  bool fill = true;
  Color strokeColor = Color::None();
  bool stroke = false;
  bool fillOverprint = false;
  bool strokeOverprint = false;
  double lineWidth = 1;
  bool underline = false;
  bool strikethrough = false;
  double characterRotation = 0;
  int32_t capitals = 0;
  int32_t baselinePosition = 0;
  int32_t openTypePosition = 0;
  bool operator==(const CharStyle&) const = default;
};
CharStyle Resolve(const CharFeatures& local);

enum class Justification : int32_t { Left = 0, Right = 1, Center = 2 };

#define PEXA_PARA_ATTRIBUTES(X) \
  X(justification) X(firstLineIndent) X(startIndent) X(endIndent) X(spaceBefore) X(spaceAfter)

struct ParaFeatures {
  std::optional<int32_t> justification;
  std::optional<double> firstLineIndent;
  std::optional<double> startIndent;
  std::optional<double> endIndent;
  std::optional<double> spaceBefore;
  std::optional<double> spaceAfter;
  bool operator==(const ParaFeatures&) const = default;
};

// A return or line feed closes a paragraph.
inline bool EndsParagraph(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

struct Story {
  std::u16string text;
  std::vector<CharFeatures> chars;  // one per unit of text
  std::vector<ParaFeatures> paras;  // one per unit; a paragraph reads its first unit's
  std::vector<ArtId> frames;        // its frames, in thread order
  bool operator==(const Story&) const = default;

  // Inserts units at `at`, each with `features` (and the paragraph features of the unit before).
  void Insert(size_t at, std::u16string_view units, const CharFeatures& features);
  void Erase(size_t from, size_t to);
  // The paragraph [start, end) holding `at` (end past its closing return or line feed).
  void Paragraph(size_t at, size_t* start, size_t* end) const;
};

enum class TextType : int16_t { Point = 0, InPath = 1, OnPath = 2 };

// What a text frame art holds besides its path (area and path text use the art's segments).
struct TextFrame {
  StoryId story = StoryId::None;
  TextType type = TextType::Point;
  int16_t orientation = 0;  // 0 horizontal, 1 vertical (kept; laid out horizontally)
  Matrix matrix;            // point text: text space to page, origin at the first baseline's start
  double pathStart = 0;     // path text: where along the path (0 to 1) the text starts
  bool operator==(const TextFrame&) const = default;
};

}  // namespace simhost
