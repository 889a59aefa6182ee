/*
 * Builds and takes apart a tree of nested polygons in which each node owns its children, while the
 * parent pointer, followed to count depth, owns nothing.
 */
#include "artwork/clip/poly_tree.h"

#include <utility>

namespace clip {

PolyPathD::~PolyPathD() { Clear(); }

unsigned PolyPathD::Level() const {
  unsigned level = 0;
  for (const PolyPathD* p = parent_; p; p = p->parent_) ++level;
  return level;
}

bool PolyPathD::IsHole() const {
  const unsigned level = Level();
  return level != 0 && level % 2 == 0;
}

PolyPathD* PolyPathD::AddChild(PathD polygon) {
  auto child = std::make_unique<PolyPathD>(this);
  child->polygon_ = std::move(polygon);
  children_.push_back(std::move(child));
  return children_.back().get();
}

void PolyPathD::Clear() {
  // Deeply nested trees are taken apart with a work list, not by recursive destructors.
  Children pending = std::move(children_);
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<PolyPathD> node = std::move(pending.back());
    pending.pop_back();
    // Grandchildren move to the list before the node is destroyed at the end of this pass, so its
    // destructor finds no children.
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

}  // namespace clip
