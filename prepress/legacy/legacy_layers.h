// The output layers of the older "Trap" and "Bleed" selectors, found among the top-level layers
// by their exact title (byte for byte, case-sensitive) and made when missing. Nothing throws.
#pragma once
#include <string_view>

#include "sdk/suites/ai_layer.h"

namespace pexa {

// The first top-level layer titled `title`, or null. A title that cannot be read matches
// nothing; a failure to step to the first or next layer ends the search.
AILayerHandle FindTopLevelLayer(const AILayerSuite* layers, std::string_view title);

// Inserts a layer at (prep, paintOrder) and titles it. A successful insert without a layer
// answers 'CANT'; a layer that cannot be titled is deleted again and the code answered.
ASErr InsertTitledLayer(const AILayerSuite* layers, AILayerHandle prep, int16_t paintOrder, std::string_view title,
                        AILayerHandle* made);

}  // namespace pexa
