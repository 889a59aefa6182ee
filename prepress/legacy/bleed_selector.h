// The older "Bleed" selector: the selected artwork rasterised over its cut line grown by the
// bleed, the colours just inside the cut line carried outward over the band, and the band traced
// into filled paths in the layer "PexaBleed". Answers plain English texts and host codes; throws
// nothing; every run releases what it made for reading (hidden cut lines, art sets, mask copies).
#pragma once
#include <string>

#include "sdk/sp_basic.h"

namespace pexa {

// 0 with the success reply, 0 with a failure message, or a host code with the last message.
ASErr RunBleed(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

// Sets the reply to `message` and logs "bleed fail: " with it.
void FailBleed(std::string& text, const char* message);

}  // namespace pexa
