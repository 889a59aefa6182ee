// Art numbers of Query Art: one number per art handle, the same for as long as the plug-in is
// loaded (across its start-ups too), handed out from 1 and wrapping back to 1 after INT32_MAX.
#pragma once
#include <cstdint>

#include "sdk/ai_art_types.h"

namespace pexa {

int32_t GetArtUid(AIArtHandle art);

}  // namespace pexa
