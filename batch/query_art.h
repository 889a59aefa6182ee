// Query Art: the objects of the document, or of the selection, that pass a filter of type, name
// and spot colour, each with a number that stays its own while the plug-in is loaded.
//
// Nothing throws: the outcome is a host code, a text (the reply, or the failure's message) and
// the success flag, for the reply envelope.
#pragma once
#include <string>

#include "artwork/selection/art_query.h"
#include "sdk/sp_basic.h"

namespace pexa {

ASErr RunArtQuery(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

// The success reply, members in their fixed order, bounds at 6 significant digits.
std::string WriteArtQueryResult(const ArtQueryRun& run);

}  // namespace pexa
