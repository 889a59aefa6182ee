// "Find Text": searches the text frames inside the selection for a text or a regular
// expression, selects the matches (as text ranges, or as whole frames when every match is a whole
// point-text frame) and records the search in FindState. The request is read leniently, no
// exception leaves it, and a failure is its text (and a host code where one caused it).
#pragma once
#include <string>

#include "sdk/sp_basic.h"

namespace pexa {

inline constexpr char kFindFailedText[] = "查找失败";

// The payload is the request text; the result text is the success reply or the failure text.
ASErr RunFindText(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

}  // namespace pexa
