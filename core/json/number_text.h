// Decimal text of counters (event cursors, revisions, ids), independent of the locale.
#pragma once
#include <cstdint>
#include <string>

namespace pexa {

// The digits of u: no sign, no grouping, no leading zeros ("0" for zero).
std::string FormatUnsigned(uint64_t u);

}  // namespace pexa
