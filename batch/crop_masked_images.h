// "Crop Masked Images": the embedded (and, when asked, linked) images inside the selection, each
// checked for a structure of clipping groups it can be cropped in, cropped to what its masks
// show plus a margin, and replaced once every image was processed. Any failure reverts the whole
// batch through the host's undo; the replies and texts are Chinese.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "batch/crop_suites.h"

namespace pexa {

ASErr HandleCropMaskedImages(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

// Collects the raster and placed art at or below `art`, each once.
void CollectCropImages(const CropSuites& suites, AIArtHandle art, std::set<AIArtHandle>& visited,
                       std::vector<CropItem>& items, int depth);

// Sets the item's mask bounds and clipping paths, or its reason.
void CheckCropStructure(const CropSuites& suites, CropItem& item);

// Whether `member` of a clipping group fits: content, or the group's one path or compound path
// mask (put into `slot`); false with `reason` set otherwise.
bool FindClipPath(const CropSuites& suites, AIArtHandle member, AIArtHandle& slot, std::string& reason, int depth,
                  int& count);

bool IsFiniteNonEmptyRect(const HostRect& r);

}  // namespace pexa
