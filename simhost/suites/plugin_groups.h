// The host's plugin groups and what it tells their plug-ins ("AI Plugin Group Suite" 6,
// simhost/suites/plugin_group.cpp). While the plug-in edits art inside a plugin art's edit or
// result group, each suite call that did so is followed, before the plug-in goes on, by "AI Notify
// Edits" (kAIEditOperationCode, kAIAfterOperationTime); an answer other than 'VALD' marks the
// plugin art for update. The user's edits (simhost/ui/plugin_art_edits.h) mark it too. Marked
// plugin art hears "AI Update" once the message under way is over (or at once after a user's
// edit), and is unmarked by MarkPluginArtClean.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/ai_messages.h"
#include "simhost/document/document.h"

namespace simhost {

class Host;

struct PluginGroupRecord {
  std::string name;
  int32_t major = 0;
  int32_t minor = 0;
  std::string description;
  int32_t options = 0;
  SPPluginRef owner = nullptr;
};

// One plugin-group message the host sent and the plug-in's answer.
struct SentPluginGroupMessage {
  std::string selector;
  ArtId art = ArtId::None;
  int32_t code = 0;
  int32_t time = 0;
  ASErr answer = 0;
};

class PluginGroups {
 public:
  std::vector<PluginGroupRecord> groups;  // a handle is the index + 1
  const PluginGroupRecord* Find(AIPluginGroupHandle entry) const;
  AIPluginGroupHandle HandleOf(const std::string& name) const;  // null when no group has it

  // Fault: the data block reads back with its first byte changed.
  bool alterDataReadBack = false;

  std::vector<SentPluginGroupMessage> sent;
  // Plugin art waiting for "AI Update".
  std::set<ArtId> marked;

  // Watches the plug-in's edits of plugin art in `doc` (again after each new document).
  void Watch(Host& host, Document& doc);
  // Sends the notices the last suite call owes, then the updates owed when `updates`.
  void SendNotices(Host& host);
  void SendUpdates(Host& host);
  // Set while the user edits: the edits mark the art instead of being notified.
  bool userEditing = false;

 private:
  // Per plugin art, its art as it was before the suite call looked at it for changing: lookups
  // for changing do not always change, so only art that differs afterwards counts as edited.
  std::map<ArtId, std::map<ArtId, std::optional<Art>>> touched_;
  bool updating_ = false;
};

}  // namespace simhost
