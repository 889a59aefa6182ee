// "Smart Group": the selected objects grouped by contact, directly or through a chain of others,
// each group optionally clipped by its topmost member with a visible copy of it kept above. An
// older selector: the payload is read leniently, nothing throws, failures are a host code and a
// text, and the success reply is written by hand.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "batch/smart_group_contact.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {

// Union-find over member indices, with union by rank and path compression.
class DisjointSets {
 public:
  explicit DisjointSets(size_t count);
  int32_t Find(int32_t a);
  // Equal ranks put b's root under a's.
  void Union(int32_t a, int32_t b);
  bool SameSet(int32_t a, int32_t b) { return Find(a) == Find(b); }

 private:
  std::vector<int32_t> parent_;
  std::vector<int32_t> rank_;
};

bool ReadSmartGroupOptions(const std::string& payload, SmartGroupOptions* options);

ASErr RunSmartGroup(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

// The rectangle of each set's members (their bounds, not the grown ones), by root.
std::map<int32_t, AIRealRect> ComponentBounds(const std::vector<SmartGroupMember>& members, DisjointSets& sets);
void MergeContainedComponents(const std::vector<SmartGroupMember>& members, DisjointSets& sets);

// The tested pairs, in the order tested: the cell walk's, with a member covering more than
// 4,096 cells tested against the earlier members whose cells it shares, in the same order.
// `uncapped` walks every cell of every member instead (for comparison).
ASErr FindTouchingMembers(const AIArtSuite* art, const AIPathSuite* path, std::vector<SmartGroupMember>& members,
                          const SmartGroupOptions& options, DisjointSets& sets, bool uncapped = false);

}  // namespace pexa
