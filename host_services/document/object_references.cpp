#include "host_services/document/object_references.h"

#include <map>
#include <string>

#include "artwork/art/layer_chain.h"
#include "core/errors.h"
#include "core/json/json_value.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/native_host_state.h"
#include "host_services/services.h"
#include "sdk/suites/ai_layer.h"

namespace pexa {
namespace {
struct ReferencedObject {
  AIArtHandle art = nullptr;
  AIDocumentHandle document = nullptr;
  uint64_t revision = 0;
};

// Token order is the order in which a capture looks for an existing reference.
std::map<std::string, ReferencedObject>& References() {
  static std::map<std::string, ReferencedObject> table;
  return table;
}

constexpr int kMaxEditChain = 128;

const AIArtSuite* Art(const ScopedArtSuite& suite) { return suite.As<AIArtSuite>(); }

}  // namespace

std::string CaptureObjectReference(AIArtHandle art) {
  const NativeHostState& s = NativeHost();
  auto& table = References();
  for (const auto& [token, entry] : table)
    if (entry.art == art && entry.document == s.rememberedDocument && entry.revision == s.contextRevision) return token;
  RequireOrThrow(table.size() < kMaxObjectReferences, "Too many object references; request a fresh context");
  std::string token = NewHostScopedId("art");
  table[token] = {art, s.rememberedDocument, s.contextRevision};
  return token;
}

AIArtHandle ResolveObjectReference(const JsonValue& request) {
  TrackCurrentDocument();
  const NativeHostState& s = NativeHost();
  RequireOrThrow(s.rememberedDocument != nullptr, "Open a document first");
  RequireOrThrow(AsJsonString(RequireMember(request, "documentId")) == s.documentId,
                 "Document changed; reload the selected object");
  RequireOrThrow(AsJsonString(RequireMember(request, "revision")) == std::to_string(s.contextRevision),
                 "Document or selection changed; reload the selected object");
  const auto found = References().find(AsJsonString(RequireMember(request, "reference")));
  RequireOrThrow(found != References().end() && found->second.document == s.rememberedDocument &&
                     found->second.revision == s.contextRevision,
                 "Object reference expired; reload the selected object");
  ScopedArtSuite suite(s.basic, kAIArtSuite, kAIArtSuiteVersion19);
  // Searching every layer list, as the validity checks of saved selections do.
  RequireOrThrow(HostCall(Art(suite), &AIArtSuite::ValidArt, found->second.art, ASBoolean{1}) != 0,
                 "Object no longer exists");
  return found->second.art;
}

JsonValue DescribeObject(AIArtHandle art) {
  ScopedArtSuite suite(NativeHost().basic, kAIArtSuite, kAIArtSuiteVersion19);
  const AIArtSuite* a = Art(suite);
  int16_t type = 0;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtType, art, &type), "Read object type");
  HostString name;
  ASBoolean isDefault = 0;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtName, art, name.get(), &isDefault), "Read object name");
  AIRealRect bounds{};
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtBounds, art, &bounds), "Read object bounds");
  JsonValue box = MakeJsonArray();
  for (double edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) box.items.push_back(MakeJsonNumber(edge));

  JsonValue description = MakeJsonObject();
  description.members["reference"] = MakeJsonString(CaptureObjectReference(art));
  description.members["artType"] = MakeJsonNumber(type);
  description.members["name"] = MakeJsonString(name.Utf8());
  description.members["bounds"] = std::move(box);
  return description;
}

JsonValue DescribeObjectInContext(AIArtHandle art) {
  TrackCurrentDocument();
  JsonValue description = DescribeObject(art);
  description.members["documentId"] = MakeJsonString(CurrentDocumentId());
  description.members["revision"] = MakeJsonString(std::to_string(ContextRevision()));
  return description;
}

void RequireObjectEditable(AIArtHandle art) {
  const SPBasicSuite* basic = NativeHost().basic;
  ScopedArtSuite suite(basic, kAIArtSuite, kAIArtSuiteVersion19);
  const AIArtSuite* a = Art(suite);
  constexpr char kRefusal[] = "Object or its parent is hidden or locked";
  AIArtHandle current = art;
  for (int walked = 1;; ++walked) {
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtUserAttr, current, kArtLocked | kArtHidden, &attributes),
                    "Read object editability");
    RequireOrThrow((attributes & (kArtLocked | kArtHidden)) == 0, kRefusal);
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtParent, current, &parent), "Read object parent");
    if (parent == nullptr) break;
    RequireOrThrow(walked < kMaxEditChain, "Object nesting exceeds limit");
    current = parent;
  }
  // A layer's own group does not carry its layer's lock or visibility: the layers are asked too.
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetLayerOfArt, art, &layer), "Read object layer");
  ScopedSuite layers(basic, kAILayerSuite, kAILayerSuiteVersion);
  RequireLayerChainVisibleAndEditable(layers.As<AILayerSuite>(), layer,
                                      {"Read object layer visibility", "Read object layer lock",
                                       "Read object parent layer", kRefusal});
}

JsonValue ReadReferencedObject(const JsonValue& request) {
  return DescribeObjectInContext(ResolveObjectReference(request));
}

void ClearObjectReferences() { References().clear(); }

}  // namespace pexa
