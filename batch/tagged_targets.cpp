/*
 * Turns a list of art objects into one target per token by searching them and their descendants
 * for a string tag. SelectTaggedTargets reads and checks the payload, holds the tag suite while
 * MatchTaggedTargets walks the tree, and leaves the target list untouched on failure.
 * RemoveCopyTargetTag later takes the same tag off a copy.
 */
#include "batch/tagged_targets.h"

#include <unordered_map>
#include <unordered_set>

#include "batch/batch_tag.h"
#include "core/raw_json/raw_json.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"

namespace pexa {

// Result order follows the tokens, not the tree: found[i] is the object carrying tokens[i].
// *targets is written only once all checks have passed.
ASErr MatchTaggedTargets(const AIArtSuite* art, const AITagSuite* tags, const std::vector<AIArtHandle>& objects,
                         const std::string& tag, const std::vector<std::string>& tokens,
                         std::vector<AIArtHandle>* targets) {
  std::unordered_map<std::string, size_t> tokenIndex;
  // Empty or repeated tokens are refused before the walk, since two items could not share one
  // object.
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].empty() || !tokenIndex.emplace(tokens[i], i).second) return kBadParameterCode;
  std::vector<AIArtHandle> found(tokens.size(), nullptr);
  // A set, so that the walk stays linear in the objects searched.
  std::unordered_set<AIArtHandle> visited;
  // Pushed in reverse, so that popping visits objects and, further down, children in their own
  // order.
  std::vector<AIArtHandle> stack(objects.rbegin(), objects.rend());
  while (!stack.empty()) {
    AIArtHandle at = stack.back();
    stack.pop_back();
    if (at == nullptr || !visited.insert(at).second) continue;
    const char* value = nullptr;
    ASErr code = HostCall(tags, &AITagSuite::GetTag, at, tag.c_str(), kTagString, &value);
    // An object without the tag is the normal case; other errors end the search.
    if (code != kNoErr && code != kTagNotFoundErr) return code;
    if (code == kNoErr && value != nullptr) {
      if (auto it = tokenIndex.find(value); it != tokenIndex.end()) {
        // Two different objects with one token are ambiguous and refused.
        if (found[it->second] != nullptr && found[it->second] != at) return kBadParameterCode;
        found[it->second] = at;
      }
    }
    int16_t type = 0;
    if ((code = HostCall(art, &AIArtSuite::GetArtType, at, &type))) return code;
    if (type != kAIGroupArt && type != kAICompoundPathArt) continue;
    std::vector<AIArtHandle> children;
    AIArtHandle child = nullptr;
    if ((code = HostCall(art, &AIArtSuite::GetArtFirstChild, at, &child))) return code;
    while (child != nullptr) {
      children.push_back(child);
      if ((code = HostCall(art, &AIArtSuite::GetArtSibling, child, &child))) return code;
    }
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  for (AIArtHandle f : found)
    if (f == nullptr) return kBadParameterCode;
  // Nesting is checked after the walk, because the full set of targets is needed to recognise a
  // chosen ancestor. A target inside another would be acted on twice.
  const std::unordered_set<AIArtHandle> chosen(found.begin(), found.end());
  for (AIArtHandle f : found) {
    AIArtHandle parent = nullptr;
    if (ASErr code = HostCall(art, &AIArtSuite::GetArtParent, f, &parent)) return code;
    while (parent != nullptr) {
      if (chosen.count(parent) != 0) return kBadParameterCode;
      if (ASErr code = HostCall(art, &AIArtSuite::GetArtParent, parent, &parent)) return code;
    }
  }
  *targets = std::move(found);
  return kNoErr;
}

ASErr SelectTaggedTargets(const SPBasicSuite* basic, const AIArtSuite* art, const std::string& payload,
                          size_t itemCount, std::vector<AIArtHandle>* targets) {
  std::string tag;
  if (!ReadRawJsonString(payload, "targetTag", &tag)) return kNoErr;
  if (!IsBatchTagName(tag)) return kBadParameterCode;
  std::vector<std::string> tokens;
  // One token per item, so that targets[i] belongs to item i.
  if (!ReadRawJsonStringArray(payload, "targetTokens", &tokens) || tokens.empty() || tokens.size() != itemCount)
    return kBadParameterCode;
  const AITagSuite* tags = nullptr;
  if (ASErr code = AcquireSuite(basic, kAITagSuite, kAITagSuiteVersion, &tags)) return code;
  // *targets is both the search roots and the output, so the roots are copied first.
  const std::vector<AIArtHandle> objects = *targets;
  const ASErr code = MatchTaggedTargets(art, tags, objects, tag, tokens, targets);
  ReleaseSuite(basic, kAITagSuite, kAITagSuiteVersion, &tags);
  return code;
}

ASErr RemoveCopyTargetTag(const SPBasicSuite* basic, const std::string& payload, AIArtHandle copy) {
  std::string tag;
  if (!ReadRawJsonString(payload, "targetTag", &tag)) return kNoErr;
  const AITagSuite* tags = nullptr;
  if (ASErr code = AcquireSuite(basic, kAITagSuite, kAITagSuiteVersion, &tags)) return code;
  // The result is held until the suite has been released, then returned.
  const ASErr code = HostCall(tags, &AITagSuite::RemoveTag, copy, tag.c_str());
  ReleaseSuite(basic, kAITagSuite, kAITagSuiteVersion, &tags);
  return code;
}

}  // namespace pexa
