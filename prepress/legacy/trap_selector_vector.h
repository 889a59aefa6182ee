// The "vector" algorithm of the older "Trap" selector: candidates, the filled outlines of the
// selected text and the boxes of the selected images become polygons; every edge of a filled
// polygon probes across itself, and runs of edges facing a darker neighbour (a lighter one with
// "reverse", nothing with "trapToWhite") are stroked in the polygon's colour. A host failure
// skips what it concerns; the deadline (TrapSelectorTimeout), a text outline copy that cannot be
// deleted (TrapVectorHostError) and any other exception end it, and the caller takes back what
// was written.
#pragma once
#include <stdexcept>
#include <vector>

#include "prepress/legacy/trap_selector_paths.h"

namespace pexa {

struct TrapOutline {
  std::vector<TrapPoint> points;
  AIColor color{};
  double density = 0;
  HostRect bounds{};
  bool image = false;
};

// A host code that ends the algorithm.
class TrapVectorHostError : public std::runtime_error {
 public:
  explicit TrapVectorHostError(ASErr code) : std::runtime_error("trap host error"), code_(code) {}
  ASErr Code() const { return code_; }

 private:
  ASErr code_;
};

// Adds the filled paths of an object (a text outline group) as polygons.
void CollectOutlineFills(const TrapSelectorSuites& suites, AIArtHandle art, std::vector<TrapOutline>& outlines);

// The points of a closed polygon moved by `offset` along each corner's outward direction, so
// that the stroke's centre keeps |offset| from both edges (at most 4 |offset| at sharp turns).
TrapPoint OffsetCorner(TrapPoint p, TrapPoint n1, TrapPoint n2, double offset);

void RunVectorTrap(SPBasicSuite* basic, TrapStrokeWriter& writer, const std::vector<TrapCandidate>& candidates,
                   const std::vector<AIArtHandle>& textFrames, const std::vector<AIArtHandle>& images,
                   const TrapSelectorOptions& options);

}  // namespace pexa
