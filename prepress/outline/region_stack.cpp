#include "prepress/outline/region_stack.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "artwork/clip/clipper.h"

namespace pexa {
namespace {

// Rings that come and go before they are worth a tree are scanned one by one.
constexpr uint64_t kRecentRings = 32;

std::optional<clip::RectD> BoxOf(const clip::PathsD& a, const clip::PathsD& b) {
  std::optional<clip::RectD> box;
  for (const clip::PathsD* set : {&a, &b})
    for (const clip::RectD& r : BoundsOfPaths(*set)) {
      if (!(r.left <= r.right && r.top <= r.bottom)) continue;
      if (!box) {
        box = r;
        continue;
      }
      box->left = std::min(box->left, r.left);
      box->top = std::min(box->top, r.top);
      box->right = std::max(box->right, r.right);
      box->bottom = std::max(box->bottom, r.bottom);
    }
  return box;
}

// Touching boxes count as meeting, so rings that share an edge are still united.
bool Meet(const clip::RectD& a, const clip::RectD& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void RegionStack::Rings::Add(clip::PathD ring) {
  const uint64_t id = rings_.size();
  const clip::RectD box = clip::GetBounds(ring);
  rings_.push_back(std::move(ring));
  boxes_.push_back(box);
  live_.push_back(true);
  if (box.IsEmpty()) return;  // meets nothing, so it is never near
  recent_.push_back(id);
  ++entries_;
  ++indexed_;
  if (recent_.size() >= kRecentRings) Merge(false);
}

// Folds `recent_` and every smaller or equal level into one tree; with `all`, every level, so
// that the dead entries go.
void RegionStack::Rings::Merge(bool all) {
  std::vector<uint64_t> ids = std::move(recent_);
  recent_.clear();
  uint64_t taken = ids.size();
  while (!levels_.empty() && (all || levels_.back().ids.size() <= taken)) {
    taken += levels_.back().ids.size();
    ids.insert(ids.end(), levels_.back().ids.begin(), levels_.back().ids.end());
    levels_.pop_back();
  }
  entries_ -= taken;
  std::erase_if(ids, [this](uint64_t id) { return !live_[id]; });
  if (ids.empty()) return;
  std::vector<clip::RectD> boxes;
  boxes.reserve(ids.size());
  for (uint64_t id : ids) boxes.push_back(boxes_[id]);
  entries_ += ids.size();
  Level level{BoxTree(std::move(boxes)), std::move(ids)};
  // Keep the levels largest first; a merge of everything may leave it smaller than none.
  auto at = std::find_if(levels_.begin(), levels_.end(),
                         [&](const Level& l) { return l.ids.size() < level.ids.size(); });
  levels_.insert(at, std::move(level));
}

std::vector<uint64_t> RegionStack::Rings::Meeting(const clip::RectD& box) const {
  std::vector<uint64_t> hits;
  for (const Level& level : levels_)
    for (uint64_t i : level.tree.Query(box))
      if (live_[level.ids[i]]) hits.push_back(level.ids[i]);
  for (uint64_t id : recent_)
    if (live_[id] && Meet(boxes_[id], box)) hits.push_back(id);
  std::sort(hits.begin(), hits.end());
  return hits;
}

std::vector<uint64_t> RegionStack::Rings::Live() const {
  std::vector<uint64_t> ids;
  for (uint64_t id = 0; id < rings_.size(); ++id)
    if (live_[id]) ids.push_back(id);
  return ids;
}

clip::PathD RegionStack::Rings::Remove(uint64_t id) {
  live_[id] = false;
  if (!boxes_[id].IsEmpty() && --indexed_ * 2 + kRecentRings < entries_) Merge(true);
  return std::move(rings_[id]);
}

clip::PathsD RegionStack::Rings::Take() {
  clip::PathsD out;
  for (uint64_t id = 0; id < rings_.size(); ++id)
    if (live_[id]) out.push_back(std::move(rings_[id]));
  *this = Rings();
  return out;
}

void RegionStack::Push(const RegionPair& next) {
  // Without a box of its own the pair meets everything, as ComposeRegionPair would have it.
  const std::optional<clip::RectD> box = BoxOf(next.paint, next.knockout);
  const std::vector<uint64_t> nearPaint = box ? paint_.Meeting(*box) : paint_.Live();
  const std::vector<uint64_t> nearKnockout = box ? knockout_.Meeting(*box) : knockout_.Live();
  RegionPair near;
  for (uint64_t id : nearPaint) near.paint.push_back(paint_.Remove(id));
  for (uint64_t id : nearKnockout) near.knockout.push_back(knockout_.Remove(id));
  RegionPair composed = ComposeRegionPair(near, next);
  for (clip::PathD& ring : composed.paint) paint_.Add(std::move(ring));
  for (clip::PathD& ring : composed.knockout) knockout_.Add(std::move(ring));
}

RegionPair RegionStack::Take() { return {paint_.Take(), knockout_.Take()}; }

}  // namespace pexa
