// Everything a document holds, as one value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simhost/document/art.h"
#include "simhost/document/color.h"
#include "simhost/document/geometry.h"
#include "simhost/document/gradient.h"

namespace simhost {

struct Layer {
  LayerId id = LayerId::None;  // kept by the document
  std::string name;
  bool locked = false;
  bool hidden = false;
  bool printable = true;
  ArtId group = ArtId::None;  // the layer's own group, which holds its art; kept by the document
  LayerId parent = LayerId::None;  // the layer a sublayer belongs to; kept by the document
  bool operator==(const Layer&) const = default;
};

struct Artboard {
  std::string name;
  Rect bounds;
  bool operator==(const Artboard&) const = default;
};

// The document-wide part of a document: everything but its art, stories, gradients and custom
// colours, which the undo history keeps one by one.
struct DocumentSettings {
  // Every layer; the top-level ones in this order front to back (the first is the topmost),
  // sublayers in the order of their groups among their parent's art.
  std::vector<Layer> layers;
  LayerId currentLayer = LayerId::None;
  std::vector<Artboard> artboards;
  // The user frame's origin in the page frame: user (x, y) is page (x + origin.x, origin.y - y).
  Point rulerOrigin;
  int16_t rulerUnits = 0;   // kPointsUnits and the others of the Document suite
  int16_t colorModel = 2;   // CMYK
  double scale = 1;         // artwork units x scale = points
  bool modified = false;
  Dictionary dictionary;    // the document's own
  ArtId keyArt = ArtId::None;        // the key (alignment) object; only while it is selected
  ArtId isolatedArt = ArtId::None;   // the group in isolation mode
  bool isolationHidesOthers = false;
  ArtId editingMask = ArtId::None;   // the art whose opacity mask is being edited
  bool operator==(const DocumentSettings&) const = default;
};

// A document's art by id. Ids are numbered densely from their document's own range, so each one
// has a slot of its own: a lookup is an index, not a search, which every suite call makes. Each
// art keeps its place in memory until it is erased. Art is visited in the order of its ids.
class ArtMap {
 public:
  using value_type = std::pair<const ArtId, Art>;

  class iterator {
   public:
    value_type& operator*() const { return *(*slot_); }
    value_type* operator->() const { return slot_->get(); }
    iterator& operator++() {
      ++slot_;
      Settle();
      return *this;
    }
    bool operator==(const iterator& other) const { return slot_ == other.slot_; }

   private:
    friend class ArtMap;
    using Slot = std::vector<std::unique_ptr<value_type>>::const_iterator;
    iterator(Slot slot, Slot end) : slot_(slot), end_(end) { Settle(); }
    void Settle() {
      while (slot_ != end_ && *slot_ == nullptr) ++slot_;
    }
    Slot slot_, end_;
  };
  using const_iterator = iterator;

  ArtMap() = default;
  ArtMap(const ArtMap& other) { *this = other; }
  ArtMap(ArtMap&&) noexcept = default;
  ArtMap& operator=(const ArtMap& other) {
    range_ = other.range_;
    size_ = other.size_;
    slots_.clear();
    slots_.reserve(other.slots_.size());
    for (const auto& slot : other.slots_) slots_.push_back(slot ? std::make_unique<value_type>(*slot) : nullptr);
    return *this;
  }
  ArtMap& operator=(ArtMap&&) noexcept = default;

  iterator begin() const { return {slots_.begin(), slots_.end()}; }
  iterator end() const { return {slots_.end(), slots_.end()}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator find(ArtId id) const {
    const size_t at = SlotOf(id);
    return at < slots_.size() && slots_[at] != nullptr ? iterator(slots_.begin() + static_cast<std::ptrdiff_t>(at), slots_.end())
                                                        : end();
  }
  // The art of `id`, or null: the lookup of every handle.
  Art* Find(ArtId id) const {
    const size_t at = SlotOf(id);
    return at < slots_.size() && slots_[at] != nullptr ? &slots_[at]->second : nullptr;
  }
  bool contains(ArtId id) const { return Find(id) != nullptr; }
  size_t count(ArtId id) const { return contains(id) ? 1 : 0; }
  Art& at(ArtId id) const {
    Art* a = Find(id);
    if (a == nullptr) throw std::out_of_range("no art of that id");
    return *a;
  }
  // The art of `id`, made (a default art) when there is none.
  Art& operator[](ArtId id) {
    if (Art* a = Find(id)) return *a;
    return emplace(id, Art{}).first->second;
  }
  std::pair<iterator, bool> emplace(ArtId id, Art art) {
    if (find(id) != end()) return {find(id), false};
    if (size_ == 0 && slots_.empty()) range_ = static_cast<uint64_t>(id) >> 32;
    const size_t at = SlotOf(id);
    if (at == SIZE_MAX) throw std::out_of_range("art of another document's range");
    if (at >= slots_.size()) slots_.resize(at + 1);
    slots_[at] = std::make_unique<value_type>(id, std::move(art));
    ++size_;
    return {find(id), true};
  }
  size_t erase(ArtId id) {
    const size_t at = SlotOf(id);
    if (at >= slots_.size() || slots_[at] == nullptr) return 0;
    slots_[at].reset();
    --size_;
    return 1;
  }
  void erase(iterator it) { erase(it->first); }

  bool operator==(const ArtMap& other) const {
    if (size_ != other.size_) return false;
    for (const auto& [id, a] : *this) {
      const Art* b = other.Find(id);
      if (b == nullptr || !(*b == a)) return false;
    }
    return true;
  }

 private:
  // The slot of an id of this table's range (the high half of every id of one document).
  size_t SlotOf(ArtId id) const {
    const auto value = static_cast<uint64_t>(id);
    return value >> 32 == range_ ? static_cast<size_t>(value & 0xffffffffu) : SIZE_MAX;
  }
  std::vector<std::unique_ptr<value_type>> slots_;
  uint64_t range_ = 0;
  size_t size_ = 0;
};

struct DocumentState : DocumentSettings {
  ArtMap arts;
  std::map<CustomColorId, CustomColor> customColors;  // in the order they were added
  std::map<StoryId, Story> stories;  // in the order they were made
  std::map<GradientId, Gradient> gradients;  // in the order they were added
  bool operator==(const DocumentState&) const = default;
};

}  // namespace simhost
