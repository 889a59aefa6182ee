// "AI Plugin Group Suite" 6 (sdk/suites/ai_plugin_group.h) over plugin art of the document model
// (simhost/document/plugin_arts.h), and the host's plugin-group messages (plugin_groups.h).
#include "sdk/suites/ai_plugin_group.h"

#include <cstring>
#include <utility>

#include "simhost/document/plugin_arts.h"
#include "simhost/host.h"
#include "simhost/messages.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/plugin_groups.h"
#include "simhost/suites/served.h"
#include "simhost/suites/suite_call_epilogue.h"

namespace simhost {

// The null handle casts to 0 and fails the index >= 1 test, as does a number past the last group.
// The pointer returned points into `groups`, so it lasts only until the next registration grows
// the vector, while a handle stays good because AddAIPluginGroup only appends.
const PluginGroupRecord* PluginGroups::Find(AIPluginGroupHandle entry) const {
  const auto index = reinterpret_cast<uintptr_t>(entry);  // a group handle holds its index + 1
  return index >= 1 && index <= groups.size() ? &groups[index - 1] : nullptr;
}

AIPluginGroupHandle PluginGroups::HandleOf(const std::string& name) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return reinterpret_cast<AIPluginGroupHandle>(i + 1);  // index + 1, as Find reads it
  return nullptr;
}

// PluginArt calls this on each suite call that names plugin art, so it has to be repeatable. The
// callbacks hold `this`, `host` and the document by address and need all three to outlive them.
void PluginGroups::Watch(Host& host, Document& doc) {
  Document* watched = &doc;
  doc.SetArtEditObserver([this, watched](ArtId id) {
    const ArtId owner = PluginArtAround(*watched, id);
    // Plugin art without a group has no plug-in to tell, so its edits are not collected.
    if (owner == ArtId::None || watched->art(owner)->plugin().group.empty()) return;
    if (userEditing) {
      marked.insert(owner);
      return;
    }
    const Art* before = std::as_const(*watched).art(id);
    // try_emplace keeps the first copy when one suite call touches a part several times, so
    // SendNotices compares with the state before the call. An empty optional records that the part
    // did not exist yet.
    touched_[owner].try_emplace(id, before != nullptr ? std::optional<Art>(*before) : std::nullopt);
  });
  // Notices go out after each suite call and updates after each message, so art marked by a
  // notice's answer can still be updated when the message ends.
  host.Service<SuiteCallEpilogue>().run = [this, &host] { SendNotices(host); };
  host.SetMessageEpilogue([this, &host] { SendUpdates(host); });
}

void PluginGroups::SendNotices(Host& host) {
  if (touched_.empty() || !host.HasDocument()) return;
  // The map is taken out before anything is sent: a plug-in that edits art while handling a notice
  // fills a fresh `touched_` instead of changing the map this loop walks.
  const auto arts = std::move(touched_);
  touched_.clear();
  const Document& doc = host.CurrentDocument();
  for (const auto& [id, seen] : arts) {
    const Art* a = doc.art(id);
    if (a == nullptr) continue;
    bool changed = false;
    for (const auto& [part, before] : seen) {
      const Art* now = doc.art(part);
      // A part counts as changed if it appeared, vanished or differs in value. The existence test
      // comes first, so `*before` is read only when both copies exist.
      changed = changed || before.has_value() != (now != nullptr) || (now != nullptr && !(*before == *now));
    }
    if (!changed) continue;
    PluginGroupNotice notice{HandleOf(a->plugin().group), ArtHandle(id), kAIEditOperationCode, kAIAfterOperationTime};
    AIPluginGroupMessage message{};
    message.d = host.Header();
    message.entry = notice.entry;
    message.art = notice.art;
    message.code = notice.code;
    message.time = notice.time;
    const ASErr answer = host.SendWithin(kCallerAIPluginGroup, "AI Notify Edits", &message);
    sent.push_back({"AI Notify Edits", id, notice.code, notice.time, answer});
    // SendUpdates later picks up the art marked here.
    if (answer != kAIPluginGroupValidCode) marked.insert(id);
  }
}

void PluginGroups::SendUpdates(Host& host) {
  // Handling "AI Update" can itself end in the message epilogue that calls this method;
  // `updating_` turns such a nested call away.
  if (updating_ || marked.empty() || !host.HasDocument()) return;
  updating_ = true;
  // Taking the set unmarks the art before its update is sent. Art marked again during the loop
  // stays in `marked` for a later call.
  const std::set<ArtId> arts = std::move(marked);
  marked.clear();
  for (ArtId id : arts) {
    // Looked up afresh for each id, because the plug-in may have deleted this art while handling
    // an earlier update.
    const Art* a = std::as_const(host.CurrentDocument()).art(id);
    if (a == nullptr || a->plugin().group.empty()) continue;
    const ASErr answer =
        SendPluginGroupMessage(host, "AI Update", {HandleOf(a->plugin().group), ArtHandle(id), 0, 0});
    sent.push_back({"AI Update", id, 0, 0, answer});
  }
  updating_ = false;
}

namespace {

// A named array, since a string literal can't be the template argument that ServedTable takes.
constexpr char kName[] = kAIPluginGroupSuite;

PluginGroups& Groups() { return Host::Current().Service<PluginGroups>(); }

// The plugin art behind a handle, the plug-in's edits of the current document watched.
const Art* PluginArt(AIArtHandle art) {
  Host& host = Host::Current();
  // Watching starts before the lookup, so that a change the calling suite function then makes
  // through EditArt is observed.
  if (host.HasDocument()) Groups().Watch(host, host.CurrentDocument());
  const Art* a = LiveArt(art);
  return a != nullptr && a->IsPluginArt() ? a : nullptr;
}

ASErr AddAIPluginGroup(SPPluginRef self, const char* name, const AIAddPluginGroupData* data, int32_t options,
                       AIPluginGroupHandle* entry) {
  if (name == nullptr || data == nullptr || entry == nullptr) return kBadParameterCode;
  PluginGroups& g = Groups();
  // Names are unique across plug-ins: a second owner is refused. On a repeat by the same owner the
  // record keeps its first version, description and options.
  if (AIPluginGroupHandle known = g.HandleOf(name)) {
    // The same plug-in registering again after it was reloaded gets its group back.
    if (g.Find(known)->owner != self) return kBadParameterCode;
    *entry = known;
    return kNoErr;
  }
  g.groups.push_back({name, data->major, data->minor, data->desc != nullptr ? data->desc : "", options, self});
  *entry = g.HandleOf(name);
  return kNoErr;
}

ASErr GetPluginArtDataCount(AIArtHandle art, size_t* count) {
  const Art* a = PluginArt(art);
  if (a == nullptr || count == nullptr) return kBadParameterCode;
  *count = a->plugin().data.size();
  return kNoErr;
}

ASErr SetPluginArtDataCount(AIArtHandle art, size_t count) {
  if (PluginArt(art) == nullptr) return kBadParameterCode;
  // Growing pads with zero bytes and shrinking drops the tail: 4 bytes resized to 6 gain two zeros
  // at the end.
  EditArt(art)->plugin().data.resize(count, '\0');
  return kNoErr;
}

ASErr GetPluginArtDataRange(AIArtHandle art, void* data, size_t index, size_t count) {
  const Art* a = PluginArt(art);
  if (a == nullptr || (data == nullptr && count > 0)) return kBadParameterCode;
  const std::string& block = a->plugin().data;
  // Written as a subtraction because index + count could wrap around. With 10 bytes, index 8 and
  // count 3 fail as 3 > 2, while index 10 with count 0 passes.
  if (index > block.size() || count > block.size() - index) return kBadParameterCode;
  // Leaves before the copy and the fault below, as `data` may be null here and has no first byte.
  if (count == 0) return kNoErr;
  std::memcpy(data, block.data() + index, count);
  // Flips one bit in the caller's copy only, at the start of whatever range was asked for: 'A'
  // (0x41) reads back as 'a' (0x61).
  if (Groups().alterDataReadBack) static_cast<char*>(data)[0] ^= 0x20;
  return kNoErr;
}

ASErr SetPluginArtDataRange(AIArtHandle art, const void* data, size_t index, size_t count) {
  const Art* a = PluginArt(art);
  if (a == nullptr || (data == nullptr && count > 0)) return kBadParameterCode;
  const size_t size = a->plugin().data.size();
  if (index > size || count > size - index) return kBadParameterCode;
  // Replaces byte for byte, so the block keeps its length; only SetPluginArtDataCount changes
  // that. An empty range never asks for the art to edit.
  if (count > 0) EditArt(art)->plugin().data.replace(index, count, static_cast<const char*>(data), count);
  return kNoErr;
}

// Succeeds with a null handle both when the art has no group and when its group's name is not
// registered.
ASErr GetPluginArtPluginGroup(AIArtHandle art, AIPluginGroupHandle* entry) {
  const Art* a = PluginArt(art);
  if (a == nullptr || entry == nullptr) return kBadParameterCode;
  *entry = a->plugin().group.empty() ? nullptr : Groups().HandleOf(a->plugin().group);
  return kNoErr;
}

ASErr SetPluginArtPluginGroup(AIArtHandle art, AIPluginGroupHandle entry) {
  const PluginGroupRecord* group = Groups().Find(entry);
  if (PluginArt(art) == nullptr || group == nullptr) return kBadParameterCode;
  // The art stores the group's name, not its handle. It is set before the message goes out, so the
  // plug-in finds the group attached while handling it.
  EditArt(art)->plugin().group = group->name;
  Host& host = Host::Current();
  const PluginGroupNotice notice{entry, art, kAIAttachOperationCode, kAIAfterOperationTime};
  AIPluginGroupMessage message{};
  message.d = host.Header();
  message.entry = notice.entry;
  message.art = notice.art;
  message.code = notice.code;
  message.time = notice.time;
  const ASErr answer = host.SendWithin(kCallerAIPluginGroup, "AI Notify Edits", &message);
  // The answer is only recorded; unlike in SendNotices, it does not mark the art.
  Groups().sent.push_back({"AI Notify Edits", ArtIdOf(art), notice.code, notice.time, answer});
  return kNoErr;
}

// Having no such group is not an error: the call succeeds and hands out null.
ASErr GroupArt(AIArtHandle art, AIArtHandle* out, bool edit) {
  const Art* a = PluginArt(art);
  if (a == nullptr || out == nullptr) return kBadParameterCode;
  const Document& doc = *CurrentDocument();
  const ArtId id = edit ? PluginEditGroup(doc, a->id()) : PluginResultGroup(doc, a->id());
  *out = id == ArtId::None ? nullptr : ArtHandle(id);
  return kNoErr;
}
ASErr GetPluginArtEditArt(AIArtHandle art, AIArtHandle* editArt) { return GroupArt(art, editArt, true); }
ASErr GetPluginArtResultArt(AIArtHandle art, AIArtHandle* resultArt) { return GroupArt(art, resultArt, false); }

// Works on the set SendUpdates drains: nonzero cancels a pending update, zero requests one.
ASErr MarkPluginArtClean(AIArtHandle art, ASBoolean clean) {
  if (PluginArt(art) == nullptr) return kBadParameterCode;
  if (clean != 0)
    Groups().marked.erase(ArtIdOf(art));
  else
    Groups().marked.insert(ArtIdOf(art));
  return kNoErr;
}

}  // namespace

void InstallPluginGroupSuite(Host& host) {
  constexpr int32_t V = kAIPluginGroupSuiteVersion;
  using S = AIPluginGroupSuite;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, S>()
                          .Put<&S::AddAIPluginGroup, AddAIPluginGroup>()
                          .Put<&S::GetPluginArtDataCount, GetPluginArtDataCount>()
                          .Put<&S::SetPluginArtDataCount, SetPluginArtDataCount>()
                          .Put<&S::GetPluginArtDataRange, GetPluginArtDataRange>()
                          .Put<&S::SetPluginArtDataRange, SetPluginArtDataRange>()
                          .Put<&S::GetPluginArtPluginGroup, GetPluginArtPluginGroup>()
                          .Put<&S::SetPluginArtPluginGroup, SetPluginArtPluginGroup>()
                          .Put<&S::GetPluginArtEditArt, GetPluginArtEditArt>()
                          .Put<&S::GetPluginArtResultArt, GetPluginArtResultArt>()
                          .Put<&S::MarkPluginArtClean, MarkPluginArtClean>()
                          .Take());
}

}  // namespace simhost
