// "Get Key Art Index" (and its alias "Draw Rectangle"): the position of the selection's key
// object among the top-level selected objects, as the text "<position> / <count>".
//
// Nothing here throws; host failures come back as their code and the text stays the last one
// written ("Unable to query key object" when none other was). Every suite and matching block
// taken is given back on every path.
#pragma once
#include <cstddef>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"

namespace pexa {

// 0 when the question was answered, a refusal text included; sets `success` only for a position.
ASErr FindKeyArtIndex(const SPBasicSuite* basic, char* buffer, size_t size, bool& success);
// The index of the first object that is the key or holds it; -1 when none does.
ASErr IndexOfKeyArt(const AIArtSuite* artSuite, AIArtHandle key, const std::vector<AIArtHandle>& objects,
                    int* index);
// True when `first` is `second` or lies inside it.
ASErr IsArtInside(const AIArtSuite* artSuite, AIArtHandle first, AIArtHandle second, bool* inside);

}  // namespace pexa
