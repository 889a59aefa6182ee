// "Text Operations": the panel's reads, measurements, format changes and edits of characters in
// the selected point and area text frames (the protocol, its limits and its replies). Every
// request but a probe and a plain read names its frames by a snapshot of an earlier read.
//
// Writes the reply itself (members in key order) and always returns 0; the success flag is set
// for a success reply only. No exception leaves it, and every suite and text reference it took
// is given back, on failures too.
#pragma once
#include <cstddef>
#include <cstdint>

#include "text/services.h"

namespace pexa {

inline constexpr size_t kMaxSelectedTextFrames = 500;
inline constexpr size_t kMaxTextRanges = 1200;
inline constexpr int64_t kMaxTextCharacters = 12000;
inline constexpr size_t kMaxReadAllBytes = 120000;
inline constexpr size_t kMaxTextTokenBytes = 100;

}  // namespace pexa
