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
// then composited at its opacity with its blending mode.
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

// The art of `arts` (each with its contents) on a transparent ARGB image of width x height
// pixels, `area`'s top-left at the image's; without antialias each pixel is covered or not. An
// ink plane 0 to 3 paints every colour as the gray of its cyan, magenta, yellow or black ink
// (-1: screen colours), and overprinting paint with no ink on the plane leaves it as it is.
// Throws std::runtime_error when Cairo fails.
Surface RenderArts(const Document& doc, const std::vector<ArtId>& arts, const Rect& area, double pixelsPerPoint,
                   int width, int height, bool antialias, int inkPlane = -1);

// Renders and writes a PNG file; throws std::runtime_error on failure. A page larger than
// RenderDocument draws is drawn at the largest resolution it takes: the answer is the pixels a
// point used (options.pixelsPerPoint unless the page was too large).
double ExportPng(const Document& doc, const std::string& path, const RenderOptions& options = {});

}  // namespace simhost
