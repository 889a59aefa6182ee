// The request of Query Art, read leniently from the payload text: every key at brace depth 1 of
// the text it belongs to, a field that cannot be read left at its default.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "artwork/selection/art_query.h"

namespace pexa {

// The host art type a query word names after normalising (-1 for "any"); false for other words.
bool ParseArtTypeName(std::string_view text, int16_t* code);
// True for a colour kind that names a spot colour (or names none).
bool IsSpotColorKind(std::string_view text);
// Fills `query` from the payload; false with `error` set on a type or colour query it refuses.
bool ReadArtQueryRequest(const std::string& payload, ArtQuery* query, std::string* error);

}  // namespace pexa
