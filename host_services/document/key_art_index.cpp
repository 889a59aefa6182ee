#include "host_services/document/key_art_index.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "artwork/selection/matched_art.h"
#include "artwork/selection/top_level_selection.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "host_services/services.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"

namespace pexa {
namespace {
constexpr size_t kTextBytes = 256;

void Put(char* buffer, size_t size, const char* text) {
  std::memset(buffer, 0, size);
  std::snprintf(buffer, size, "%s", text);
}

// The top-level selected objects, or the fully selected ones without a selected ancestor when
// the host reports none. The matching block is disposed of before this returns.
ASErr ListSelection(const AIArtSuite* art, const AIMatchingArtSuite* matching, const AIMdMemorySuite* memory,
                    std::vector<AIArtHandle>* list) {
  MatchedArt matched(matching, memory);
  if (ASErr code = matched.QuerySpec(kAIAnyArt, 0x40, 0x40)) return code;
  LogValue("top-level selected count", matched.Count());
  if (matched.Count() > 0 && matched.Array() != nullptr) {
    list->assign(matched.Array(), matched.Array() + matched.Count());
    return kNoErr;
  }
  matched.Dispose();
  if (ASErr code = matched.QuerySelected()) return code;
  LogValue("raw selected count", matched.Count());
  ASErr code = matched.Array() != nullptr ? KeepTopLevelFullySelected(art, matched.Array(), matched.Count(), list)
                                          : kNoErr;
  if (code == kNoErr) LogValue("filtered selected count", static_cast<int>(list->size()));
  return code;
}

ASErr Answer(const AIArtSuite* art, const AIMatchingArtSuite* matching, const AIMdMemorySuite* memory, char* buffer,
             size_t size, bool& success) {
  AIArtHandle key = nullptr;
  if (ASErr code = HostCall(art, &AIArtSuite::GetKeyArt, &key)) return code;
  if (key == nullptr) {
    Put(buffer, size, "No key object. Click one selected object again with the Selection tool.");
    return kNoErr;
  }
  std::vector<AIArtHandle> list;
  if (ASErr code = ListSelection(art, matching, memory, &list)) return code;
  if (list.empty()) {
    Put(buffer, size, "No selected object");
    return kNoErr;
  }
  int index = -1;
  if (ASErr code = IndexOfKeyArt(art, key, list, &index)) return code;
  if (index < 0) {
    Put(buffer, size, "Key object is not in the selected objects");
    return kNoErr;
  }
  std::memset(buffer, 0, size);
  std::snprintf(buffer, size, "%d / %d", index + 1, static_cast<int>(list.size()));
  success = true;
  return kNoErr;
}
}  // namespace

ASErr IsArtInside(const AIArtSuite* artSuite, AIArtHandle first, AIArtHandle second, bool* inside) {
  *inside = first == second;
  if (*inside) return kNoErr;
  int16_t order = kUnknownOrder;
  if (ASErr code = HostCall(artSuite, &AIArtSuite::GetArtOrder, first, second, &order)) return code;
  *inside = order == kFirstInsideSecond;
  return kNoErr;
}

ASErr IndexOfKeyArt(const AIArtSuite* artSuite, AIArtHandle key, const std::vector<AIArtHandle>& objects,
                    int* index) {
  *index = -1;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] == key) {
      *index = static_cast<int>(i);
      return kNoErr;
    }
  for (size_t i = 0; i < objects.size(); ++i) {
    bool inside = false;
    if (ASErr code = IsArtInside(artSuite, key, objects[i], &inside)) return code;
    if (inside) {
      *index = static_cast<int>(i);
      return kNoErr;
    }
  }
  return kNoErr;
}

ASErr FindKeyArtIndex(const SPBasicSuite* basic, char* buffer, size_t size, bool& success) {
  success = false;
  Put(buffer, size, "Unable to query key object");
  ArtSuiteHolder artHolder;
  if (ASErr code = AcquireHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &artHolder)) return code;
  const AIMatchingArtSuite* matching = nullptr;
  if (ASErr code = AcquireSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching)) {
    ReleaseHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &artHolder);
    return code;
  }
  const AIMdMemorySuite* memory = nullptr;
  ASErr code = AcquireSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
  if (code == kNoErr) {
    code = Answer(artHolder.As<AIArtSuite>(), matching, memory, buffer, size, success);
    ReleaseSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
  }
  ReleaseSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching);
  ReleaseHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &artHolder);
  return code;
}

ASErr GetKeyArtIndex(SPBasicSuite* basic, AIScriptMessage*, std::string& text, bool& success) {
  char buffer[kTextBytes];
  const ASErr code = FindKeyArtIndex(basic, buffer, sizeof buffer, success);
  text = buffer;
  return code;
}

}  // namespace pexa
