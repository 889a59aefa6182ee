// Art rendered into raster art's pixels: the renderer's image of the art read into the colour
// space a rasterise type asks for, at a resolution, the area's top-left pixel first. The art is
// rendered in tiles of at most kRasterTile pixels a side and written straight into the raster's
// bytes, so a raster of any shape costs its own bytes and one tile; channels are interleaved with
// alpha first.
#pragma once
#include <cstdint>
#include <vector>

#include "simhost/document/document.h"

namespace simhost {

inline constexpr int32_t kRasterTile = 1024;

struct RasterizeRequest {
  int type = 0;      // the rasterise types: 0 RGB, 1 CMYK, 2 gray, 3 bitmap, 4-7 the same with alpha
  double ppi = 72;
  bool antialias = true;
  // At 72 pixels per inch, the area is widened to whole points of the page (left and bottom down,
  // right and top up), so that its pixels lie on the page's grid.
  bool alignAt72 = false;
  bool textAsArt = false;  // text follows `antialias` as its outlines would (see ArtsTile)
  bool layers = false;     // layers' own groups among the arts are drawn
};

// False for a type the host does not rasterise to (separations, n-channel), a resolution that
// is not above 0, an empty or unbounded area, or a raster of more than kMaxRasterBytes.
bool RasterizeArts(const Document& doc, const std::vector<ArtId>& arts, const Rect& area,
                   const RasterizeRequest& request, RasterImage* out);

}  // namespace simhost
