// "AI Tag Suite" 4 (sdk/suites/ai_tag.h): text tags kept on the art.
#include "sdk/suites/ai_tag.h"

#include <cstring>

#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAITagSuite;
constexpr int32_t kVersion = kAITagSuiteVersion;

bool IsStringType(const char* type) { return type != nullptr && std::strcmp(type, kTagString) == 0; }

ASErr SetTag(AIArtHandle art, const char* name, const char* type, const void* value) {
  Art* a = EditArt(art);
  if (a == nullptr || name == nullptr || *name == '\0' || !IsStringType(type) || value == nullptr)
    return kBadParameterCode;
  a->tags[name] = static_cast<const char*>(value);
  return kNoErr;
}

ASErr GetTag(AIArtHandle art, const char* name, const char* type, void* value) {
  const Art* a = LiveArt(art);
  if (a == nullptr || name == nullptr || value == nullptr) return kBadParameterCode;
  auto it = a->tags.find(name);
  if (it == a->tags.end()) return kTagNotFoundErr;
  if (!IsStringType(type)) return kBadParameterCode;
  *static_cast<const char**>(value) = it->second.c_str();
  return kNoErr;
}

ASErr RemoveTag(AIArtHandle art, const char* name) {
  const Art* live = LiveArt(art);
  if (live == nullptr || name == nullptr) return kBadParameterCode;
  if (live->tags.count(name) == 0) return kTagNotFoundErr;
  EditArt(art)->tags.erase(name);
  return kNoErr;
}

}  // namespace

void InstallTagSuite(Host& host) {
  host.Suites().Offer(kAITagSuite, kVersion,
                      ServedTable<kName, kVersion, AITagSuite>()
                          .Put<&AITagSuite::SetTag, SetTag>()
                          .Put<&AITagSuite::GetTag, GetTag>()
                          .Put<&AITagSuite::RemoveTag, RemoveTag>()
                          .Take());
}

}  // namespace simhost
