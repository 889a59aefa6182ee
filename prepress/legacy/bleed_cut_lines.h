// The cut lines of the older "Bleed" selector and the host renderings it reads: the paths and
// compound paths painted with the cut spot, their united bounds, hiding them around the source
// rendering, the solid black mask copies, and an art set rasterised into byte planes. Each
// answers 0 or the first host code; a host error stops the operation at once except where said.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "prepress/legacy/bleed_suites.h"

namespace pexa {

struct CutArtVisibility {
  AIArtHandle art = nullptr;
  bool wasHidden = false;
};

struct BleedBounds {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool found = false;
};

// One channel of a rendering: width x height bytes, row 0 at the top.
struct RasterPlane {
  std::vector<uint8_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
};

ASErr CollectCutArts(const BleedSuites& s, AIArtHandle art, const std::string& spotName,
                     std::vector<AIArtHandle>& cutLines);
ASErr CompoundHasCutSpot(const BleedSuites& s, AIArtHandle art, const std::string& spotName, bool* found);
ASErr IsPaintedWithCutSpot(const BleedSuites& s, AIArtHandle art, const std::string& spotName, bool* found);

ASErr MeasureCutBounds(const BleedSuites& s, const std::vector<AIArtHandle>& cutLines, BleedBounds& bounds);
void UniteBounds(BleedBounds& bounds, HostRect r);

// Records each line's hidden state before hiding it; on failure the records so far stay.
ASErr HideCutArts(const BleedSuites& s, const std::vector<AIArtHandle>& cutLines,
                  std::vector<CutArtVisibility>& records);
// Puts the recorded states back, ignoring errors.
void RestoreCutArtVisibility(const BleedSuites& s, const std::vector<CutArtVisibility>& records);

// A path or compound path, and each member, filled solid black without stroke.
ASErr PaintMaskCopy(const BleedSuites& s, AIArtHandle art);

const char* RasterTypeName(int32_t type);

// Renders the set over `area` at `ppi` (antialiasing 1) and reads its channels back as planes,
// logging each channel; answers the rendering's code, 'CANT' for a rendering without raster, else
// the split's code.
ASErr RasterizeToPlanes(const BleedSuites& s, AIArtSet set, const HostRect& area, int32_t type, double ppi,
                        const char* stage, std::vector<RasterPlane>& planes, int32_t* width, int32_t* height);

}  // namespace pexa
