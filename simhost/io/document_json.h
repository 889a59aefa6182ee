// The host's own document file: JSON with "format" "pexa-document" and "version" 1.
//
//   {"format": "pexa-document", "version": 1,
//    "rulerOrigin": [x, y],
//    "artboards": [{"name": ..., "bounds": [left, top, right, bottom]}],
//    "customColors": [{"name": ..., "cmyk": [c, m, y, k] | "rgb": [r, g, b] | "lab": [L, a, b],
//                      "spot": false, "registration": true}],
//    "currentLayer": index, "rulerUnits": n, "colorModel": n, "scale": s, "dictionary": {...},
//    "layers": [{"name": ..., "locked", "hidden", "printable", "art": [art, ...]}]}
//
// Art: {"kind": "group" | "path" | "compoundPath", "name", "hidden", "locked", "selected",
// "opacity", "blendMode", "isolatedBlending", "knockout", "clip", "attributes" (the kept user
// attribute bits), "note", "key" (the key object), "dictionary", "mask" ({"art": [art, ...],
// "linked", "disabled", "inverted", "clipping"}), "effects" ({"first", "second", "fill",
// "stroke": [{"name", "dx", "dy", "radius", "opacity", "color"}, ...], "unsafe"}), then "clipped", "maskLock" and "children"
// (groups), "children" (compound paths), or "closed", "guide", "segments" and "style" (paths)}.
// A sublayer is {"kind": "layer", ...the members of a layer} among its parent layer's art;
// "currentLayer" counts layers and sublayers in walk order. A segment is {"p": [x, y], "in", "out",
// "corner", "selection"}; an absent handle is retracted (equal to p), and an absent "selection" is
// its art's own (1 in art that is "selected", else 0). A style holds "fill" and
// "stroke" colours, "fillPaint" and "strokePaint" (written only where they differ from the colour
// being something), "fillOverprint", "strokeOverprint", "strokeWidth", "cap" (butt, round,
// projecting), "join" (miter, round, bevel), "miterLimit", "dash", "dashOffset" and "evenOdd". A
// colour is "none", {"gray": g}, {"cmyk": [...]}, {"rgb": [...]} or {"custom": name, "tint": t}.
// Dictionary values are booleans, strings, {"integer": n}, {"real": x} or {"dictionary": {...}}.
//
// Gradients are listed in "gradients": [{"name", "type": "radial" (else linear), "stops": [{"ramp",
// "mid", "color" (solid), "opacity"}]}], and a colour may be {"gradient": name, "origin", "angle",
// "length", "matrix", "hiliteAngle", "hiliteLength"}. Stories are listed in "stories": [{"text"
// (UTF-8), "chars" and "paragraphs": runs of features, each {"length" (UTF-16 units), the
// assigned attributes}}], numbered in the order their first frames are written. Text art is
// {"kind": "text", "story": index, "thread": place in the story's thread, "type" (point, area,
// path), "orientation", "matrix", "pathStart", and "closed" and "segments" of area and path text}.
// Raster art is {"kind": "raster", "image", "matrix", "overprint"} and placed art {"kind":
// "placed", "file", "embedded", "matrix", "image"}, an image being {"width", "height",
// "colorSpace", "bitsPerPixel", "originalColorSpace", "flags", "pixels" (base64 of the raster's
// bytes: rows top first, channels interleaved alpha first)}. A matrix is [a, b, c, d, tx, ty].
//
// Lists run front to back, as in the model; a layer's own group is its "art" list and keeps no
// attributes of its own; geometry is in the page frame, y up. Members equal to their defaults
// are left out, so the writer's text is one per document: reading it back and writing again
// gives the same bytes, every number exactly as it was. The text is compact (no blank between
// tokens) unless written for people (DocumentWriteOptions::pretty).
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "simhost/document/document.h"

namespace simhost {

struct DocumentFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Art nests at most this many containers deep (a layer's group, sublayers, groups, compound
// paths and opacity masks each count one), and dictionaries at most kMaxDictionaryDepth: the
// writer refuses a deeper document and the reader a deeper file, so neither recurses without a
// bound, and what the writer writes the reader reads.
inline constexpr int kMaxArtDepth = 200;
inline constexpr int kMaxDictionaryDepth = 32;

struct DocumentWriteOptions {
  // Indented for people to read (flat arrays and objects, such as points and colours, stay on
  // one line); compact otherwise, with no blank between tokens.
  bool pretty = false;
};

// Throws DocumentFormatError for what the format cannot hold (a number that is not finite, a
// colour of a custom colour the document lacks, art or dictionaries nested too deep). The text
// is written as it goes, without a tree of it.
std::string WriteDocumentJson(const Document& doc, const DocumentWriteOptions& options = {});
// Throws DocumentFormatError naming the place of the first fault.
std::unique_ptr<Document> ReadDocumentJson(const std::string& text);

// The largest JSON document file read (256 MiB), room for every document the host writes within
// its own limits; a larger one is refused before it is read whole.
inline constexpr size_t kMaxJsonDocumentFileBytes = size_t{256} << 20;
// The largest file of another kind read as a document (an SVG file: 64 MiB).
inline constexpr size_t kMaxDocumentFileBytes = size_t{64} << 20;

// Files: each throws DocumentFormatError with the path on any failure. A file may start with a
// UTF-8 byte-order mark, which is not part of the document.
std::unique_ptr<Document> LoadDocumentFile(const std::string& path);
void SaveDocumentFile(const Document& doc, const std::string& path, const DocumentWriteOptions& options = {});

}  // namespace simhost
