// Trap bands written as artwork: one new compound path at the bottom of a container, one closed
// corner path per band polygon of three points or more, filled with one colour, no stroke, fill
// overprint as asked. Every member is read back at once, so a host that changes the colour, the
// overprint or a coordinate fails the run instead of leaving a wrong trap.
//
// Every failure throws its message; what was written before it stays for the caller to remove.
#pragma once
#include <cstdint>

#include "artwork/clip/types.h"
#include "prepress/trap/trap_deadline.h"
#include "sdk/ai_art_types.h"

namespace pexa {

class CraftSuites;
class CraftOutlineEngine;

// At most this many anchors in one written band.
inline constexpr size_t kMaxTrapOutlinePoints = 32767;

// The number of member paths written (at least 1, else "陷印轮廓为空"). The deadline, when given,
// is checked before each polygon; compoundOut, when given, receives the compound path on success.
uint64_t WriteTrapOutlines(CraftSuites& suites, CraftOutlineEngine& engine, AIArtHandle container,
                           const clip::PathsD& paths, const AIColor& color, bool overprint,
                           const TrapDeadline* deadline, AIArtHandle* compoundOut);

}  // namespace pexa
