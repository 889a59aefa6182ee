// ComposeRegionPair, object after object, without the work that cannot change anything: only the
// accumulated rings whose boxes meet the next pair's box take part in the Boolean operations; the
// others are kept as they are. Under the non-zero rule the region is the same. The rings are
// indexed by their boxes, so a fold of many objects apart from each other stays near n log n.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/geometry/box_tree.h"
#include "artwork/geometry/polygon_ops.h"

namespace pexa {

class RegionStack {
 public:
  // Stacks `next` on what is there: its knockout clears the paint below, then its paint is added.
  void Push(const RegionPair& next);
  // The stacked pair: untouched rings in the order they came, each step's new rings after them.
  [[nodiscard]] RegionPair Take();

 private:
  // Rings in the order they came, the removed ones left empty; each valid box is in a tree or
  // in `recent_`. Trees are merged like a binary counter and rebuilt when most entries are dead.
  class Rings {
   public:
    void Add(clip::PathD ring);
    // Ascending ids of the live rings whose boxes meet `box` (touching counts).
    std::vector<uint64_t> Meeting(const clip::RectD& box) const;
    std::vector<uint64_t> Live() const;
    clip::PathD Remove(uint64_t id);
    clip::PathsD Take();

   private:
    struct Level {
      BoxTree tree;
      std::vector<uint64_t> ids;  // tree index -> ring id
    };
    void Merge(bool all);

    std::vector<clip::PathD> rings_;
    std::vector<clip::RectD> boxes_;
    std::vector<bool> live_;
    std::vector<Level> levels_;  // largest first
    std::vector<uint64_t> recent_;
    uint64_t entries_ = 0;  // ids in levels_ and recent_, dead ones included
    uint64_t indexed_ = 0;  // live rings with a valid box
  };

  Rings paint_, knockout_;
};

}  // namespace pexa
