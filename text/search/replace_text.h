// "Replace Text": replaces every match of the last successful Find Text in the frames it
// recorded, searched again as they are now; "simple", "cycle" and "sequence" make the texts, the
// last two numbering the matches in reading order. Writes run from each story's end towards its
// start inside one suspension of the text reflow. Read leniently; no exception leaves it.
#pragma once
#include <string>

#include "sdk/sp_basic.h"

namespace pexa {

ASErr RunReplaceText(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

}  // namespace pexa
