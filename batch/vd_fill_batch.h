// VD Fill Batch: the open document is the card template; each data row after the first gets a
// copy of the card, moved by its offset, and in every row the objects named by the bindings are
// filled: text frames with the row's text, barcodes drawn from their modules, other placeholders
// removed and reported by their bounds for the panel to place its files.
//
// Nothing throws and nothing is rolled back: the panel counts partial results from the reply.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "batch/vd_fill_request.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_text_frame.h"

namespace pexa {

ASErr RunVdFillBatch(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

// The objects directly inside every layer, in the host's layer order.
void CollectLayerTopArt(const AIArtSuite* art, const AILayerSuite* layers, std::vector<AIArtHandle>* out);
// The art and its descendants whose user-given name is bound.
void IndexBoundArt(const AIArtSuite* art, AIArtHandle handle, const std::set<std::string>& boundNames,
                   VdNameMap* names);
// The text bindings of one row written into their frames; the number of frames written.
int32_t FillRowText(const AITextFrameSuite* textFrames, const AIArtSuite* art, const VdNameMap& names,
                    const std::vector<VdBinding>& bindings, const std::vector<std::string>& values);

}  // namespace pexa
