// Records a decided trap (or rich-black pullback) between two regions as trap pairs, one per
// stretch of their shared boundary, each with its width and the geometry of its two ends.
// Working coordinates.
#pragma once
#include <cstdint>
#include <vector>

#include "prepress/trap/trap_adjacency_records.h"
#include "prepress/trap/trap_deadline.h"
#include "prepress/trap/trap_pair.h"
#include "prepress/trap/trap_run_context.h"

namespace pexa {

// The context the adjacency stage builds once per run. It keeps references: the index, regions,
// pair list and result outlive it.
class TrapPairBuilder {
 public:
  TrapPairBuilder(const TrapDeadline* deadline, const RegionIndex& index, const std::vector<TrapRegion>& regions,
                  std::vector<TrapPair>& pairs, TrapAdjacency& result)
      : deadline_(deadline), index_(index), regions_(regions), pairs_(pairs), result_(result) {}

  // Appends a pair for each stretch longer than 6.4e-5 where `from` meets `to`, its width rounded
  // to millionths and then capped by both ends' walks. Raises the result's `pairs` once when an
  // ordinary (not pullback) pair was appended. Throws the deadline's text and whatever the shared
  // edges and the end classification throw.
  void Add(int64_t from, int64_t to, double width, bool pullback, bool blackOnly);

 private:
  const TrapDeadline* deadline_;
  const RegionIndex& index_;
  const std::vector<TrapRegion>& regions_;
  std::vector<TrapPair>& pairs_;
  TrapAdjacency& result_;
};

}  // namespace pexa
