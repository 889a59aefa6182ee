// The polygon tree that a boolean operation can fill: the children of the root and of every
// hole are outer polygons, the children of an outer polygon are its holes.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "artwork/clip/types.h"

namespace clip {

class PolyPathD {
 public:
  using Children = std::vector<std::unique_ptr<PolyPathD>>;

  explicit PolyPathD(PolyPathD* parent = nullptr) : parent_(parent) {}
  PolyPathD(const PolyPathD&) = delete;
  PolyPathD& operator=(const PolyPathD&) = delete;
  ~PolyPathD();

  const PathD& Polygon() const { return polygon_; }
  size_t Count() const { return children_.size(); }
  const PolyPathD* Child(size_t index) const { return children_[index].get(); }
  const PolyPathD* operator[](size_t index) const { return children_[index].get(); }
  Children::const_iterator begin() const { return children_.cbegin(); }
  Children::const_iterator end() const { return children_.cend(); }
  const PolyPathD* Parent() const { return parent_; }
  // 0 for the root, 1 for outer polygons at the top, 2 for their holes and so on.
  unsigned Level() const;
  bool IsHole() const;

  PolyPathD* AddChild(PathD polygon);
  void Clear();

 private:
  PolyPathD* parent_;
  PathD polygon_;
  Children children_;
};

using PolyTreeD = PolyPathD;

}  // namespace clip
