// Opacity masks when art is duplicated or moved: every duplicate gets masks of its own, and a
// transform moves the contents of every mask inside the art and proves from bounds where they
// ended.
//
// Every function answers the host's code (0 for success, 'PARM' for its own refusals and failed
// checks) and throws nothing; the two verification failures also write a log line.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "sdk/ai_geometry.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_transform_art.h"

namespace pexa {

// Walks source and duplicate side by side; counters are only added to.
ASErr CopyOpacityMasksToDuplicate(const AIArtSuite* art, const AIMaskSuite* mask, AIArtHandle source,
                                  AIArtHandle duplicate, int32_t* kept, int32_t* copied, int32_t* shared,
                                  int32_t* failed);

// Transforms the art (matrix in the user frame) and the contents of every mask inside it, then
// compares each mask leaf's bounds with where the matrix should have put it (0.05 either way).
ASErr TransformArtVerifyingOpacityMasks(const SPBasicSuite* basic, const AIArtSuite* art,
                                        const AITransformArtSuite* transform, const AIMaskSuite* mask,
                                        AIArtHandle target, const AIRealMatrix& matrix, int32_t* maskCount,
                                        bool scaleLines, double lineScale, bool transformPatterns,
                                        int32_t extraOptions);

// The recursive part: objects inside masks are transformed one by one, the others only visited.
ASErr TransformOpacityMaskTree(const AIArtSuite* art, const AITransformArtSuite* transform, const AIMaskSuite* mask,
                               AIArtHandle target, const AIRealMatrix& matrix, bool insideMask,
                               std::unordered_set<AIArtHandle>& visited, int32_t* maskCount, bool scaleLines,
                               double lineScale, bool transformPatterns, int32_t extraOptions);

// The bounds (without stroke) of the leaves of every opacity mask in the tree, breadth first,
// through the user-frame matrix when given; maskCount counts the masks with art.
ASErr CollectOpacityMaskLeafBounds(const SPBasicSuite* basic, const AIArtSuite* art, const AIMaskSuite* mask,
                                   AIArtHandle target, const AIRealMatrix* matrix, std::vector<AIRealRect>* out,
                                   int32_t* maskCount);

// A user-frame matrix as the bounds query takes it, in the internal frame.
ASErr HardenTransformMatrix(const SPBasicSuite* basic, const AIRealMatrix& matrix, AIRealMatrix* out);
// The reverse: a matrix of the internal frame (where bounds are read) as the Transform Art suite
// takes it, in the user frame.
ASErr SoftenTransformMatrix(const SPBasicSuite* basic, const AIRealMatrix& matrix, AIRealMatrix* out);

}  // namespace pexa
