// Draws a document's visible artwork with Cairo.
//
// Hidden layers and hidden art are skipped; layers and children are painted back to front. A
// path is filled, then stroked, by its style (caps, joins, miter limit and dashes as given;
// overprint only with the overprint preview option). A compound path is one shape with its
// backmost path's style.
// Clipping art is never painted; a clip group shows its other children only inside the union
// of its clipping children. Hidden sublayers and guides are not painted. Art with an opacity
// below 1, a blending mode or an opacity mask is painted as one layer: masked by the luminosity
// of its mask's art (over black when the mask clips, over white when not; inverted when asked),
// then composited at its opacity with its blending mode. Drop shadows and outer glows are painted
// beneath their art from its blurred alpha (simhost/render/live_effects.h).
//
// A stroke whose edges would cross more than four million pixel rows in all (a path of a million
// segments scribbled over a few pixels) is left out, so that no rendering runs for minutes;
// RenderDocument notes it.
#pragma once
#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simhost/document/document.h"

namespace simhost {

// Draws in the page frame: the caller's matrix maps page points to the device.
void DrawDocument(cairo_t* cr, const Document& doc);
void DrawArt(cairo_t* cr, const Document& doc, ArtId id);

struct RenderOptions {
  // The page area to render; by default the first artboard, else the bounds of the visible art.
  std::optional<Rect> area;
  double pixelsPerPoint = 1;
  // Overprinting fills and strokes (paths, glyphs) multiply with the colours below them, as inks
  // printed over each other do, instead of knocking them out.
  bool overprintPreview = false;
  // Receives a line for what the renderer left out (strokes beyond the stroker's budget).
  std::vector<std::string>* notes = nullptr;
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An ARGB image of the area on white paper, at most 16384 pixels a side and 2^26 pixels in all.
// Throws std::runtime_error for an empty, non-finite or larger area, or a bad scale.
Surface RenderDocument(const Document& doc, const RenderOptions& options = {});

// What RenderArts paints with: screen colours, one ink plane (0 cyan to 3 black: every colour as
// the gray of its ink there, and overprinting paint with no ink on the plane leaves it as it is),
// every colour as the gray of the black-only ink it prints as light as, or every colour as black
// where only what the art covers counts.
inline constexpr int kScreenColors = -1;
inline constexpr int kBlackInkPlane = 4;
inline constexpr int kCoverage = 5;
// An opacity mask's art: gray and four-colour paint as the luminosity of their inks (full black
// hides), other colours as they show on screen.
inline constexpr int kMaskLuminosity = 6;

// While one lives on a thread, the plates that a raster's RGB pixels separate into are kept for
// the other ink planes of the same pieces (up to 64 MB), so the press separates them once rather
// than once a plane.
class KeepSeparations {
 public:
  KeepSeparations();
  ~KeepSeparations();
  KeepSeparations(const KeepSeparations&) = delete;
  KeepSeparations& operator=(const KeepSeparations&) = delete;

 private:
  bool owner_;  // the outermost one keeps them
};

// One tile of an image of `area` at `pixelsPerPoint`, the area's top-left at the image's pixel (0,
// 0): the tile holds pixels [left, left + width) x [top, top + height) of that image.
struct ArtsTile {
  Rect area;
  double pixelsPerPoint = 1;
  int32_t left = 0, top = 0, width = 0, height = 0;
  // Without it each pixel is covered or not.
  bool antialias = true;
  // Text is drawn as its outlines are, following `antialias`; otherwise its glyphs keep smooth
  // edges as type does.
  bool textAsArt = false;
  // Layers' own groups among the arts are drawn (with their opacity and blending mode); otherwise
  // they are left out.
  bool layers = false;
  int inkPlane = kScreenColors;
};

// The art of `arts` (each with its contents) on a transparent ARGB image of the tile's size.
// Throws std::runtime_error when Cairo fails.
Surface RenderArts(const Document& doc, const std::vector<ArtId>& arts, const ArtsTile& tile);

// Renders and writes a PNG file; throws std::runtime_error on failure. A page larger than
// RenderDocument draws is drawn at the largest resolution it takes: the answer is the pixels a
// point used (options.pixelsPerPoint unless the page was too large).
double ExportPng(const Document& doc, const std::string& path, const RenderOptions& options = {});

}  // namespace simhost
