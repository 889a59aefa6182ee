// SVG files opened as documents (pugixml), as icon themes, clip art and the exports of drawing
// programs write them. One user unit is one point; the artboard is the root's viewBox (else its
// width and height), and y is turned to point up.
//
// What is read: groups, paths and the basic shapes, <text> with its <tspan>s (each run with its
// own position and style; a new position starts a new point text frame), images (PNG files in
// the SVG's folder or below, or data: URIs), linear and radial gradients, <use> and <symbol>
// (expanded as copies, with their transforms and viewports), nested <svg> viewports, <switch>
// (the first child whose conditions hold), <clipPath> as a clip group and <mask> as an opacity
// mask (with their units and the mask's region), style sheets (simhost/io/svg_css.h), and the
// presentation attributes and styles of every element, the root included: fill, stroke and
// their opacities, colours of every CSS form (simhost/io/svg_color.h) and currentColor, stroke
// geometry, fill and clip rules, fonts (bold faces too), visibility, display and opacity. A
// gradient in the box's units paints text across the whole <text>. Fill and stroke with
// opacities of their own become a group of the two; a stroke under a transform that does not
// keep circles round becomes the filled outline of the stroke, so that it renders as the file
// draws it.
//
// What the document model cannot hold is left out and noted, one line per kind with its count:
// filters, patterns (the fallback colour, else nothing, paints), markers, <foreignObject>,
// text on a path, alpha masks (read as luminance masks), clip paths of clip paths, and a few
// more. Elements with display="none" are skipped.
//
// Hostile files: the file must be a regular file of at most 64 MiB without holes (not a device,
// pipe or link to one); elements nest at most kMaxSvgDepth deep, and art no deeper than a
// document file holds (kMaxArtDepth); the copies <use> makes are bounded by the file's size;
// numbers that are not finite, or beyond 1e9 points, leave their element out; an image is read
// only from the SVG's own folder and below, and a refused reference is noted. Siblings are
// added in constant time each, so an import takes time linear in the file.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "simhost/document/document.h"

namespace simhost {

// Elements nested deeper are refused, as art nested deeper than a document holds would be.
inline constexpr int kMaxSvgDepth = 200;
// The copies that <use> elements and masks draw: at most this many for each element of the
// file, and kSvgExtraCopies more, so that an import stays linear in the file's size.
inline constexpr size_t kSvgCopiesPerElement = 4;
inline constexpr size_t kSvgExtraCopies = 100'000;

// Throws DocumentFormatError when the file cannot be read or is not SVG. `notes`, when given,
// receives one line per left-out feature (with its count) and per refused reference.
std::unique_ptr<Document> ImportSvgFile(const std::string& path, std::vector<std::string>* notes = nullptr);
std::unique_ptr<Document> ImportSvg(const std::string& text, const std::string& folder = ".",
                                    std::vector<std::string>* notes = nullptr);

}  // namespace simhost
