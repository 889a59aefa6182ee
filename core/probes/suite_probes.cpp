/*
 * Tries to acquire host suites at given versions and reports each outcome as a JSON object.
 * InteractiveSceneProbeRows pairs a suite name and version with a probe function, and
 * ProbeInteractiveSceneSuites runs the rows in order. The holder-based probes share ProbeHeld and
 * differ only in holder type, while the annotator drawer probe uses a reference class and turns
 * exceptions into entries. Both routes end in MakeSuiteStatusEntry, which gives the entries one
 * shape.
 */
#include "core/probes/suite_probes.h"

#include <exception>
#include <string>

#include "core/suites/suite_holder.h"
#include "core/suites/suite_ref.h"
#include "core/suites/suite_unavailable.h"
#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_hit_test.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_notifier.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ai_timer.h"
#include "sdk/suites/ai_tool.h"
#include "sdk/suites/aiate_paint.h"
#include "sdk/suites/ate_application_paint.h"
#include "sdk/suites/ate_char_features.h"
#include "sdk/suites/ate_font.h"

namespace pexa {
namespace {

// Requested when the caller passes tool version 0; any other value, negative ones included, is
// requested as given.
constexpr int32_t kDefaultToolVersion = 19;

// The holder releases what it acquired when it goes out of scope.
template <class Holder>
JsonValue ProbeHeld(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  // Holder must be default-constructible and offer Acquire, whose result converts to ASErr, and
  // ObtainedVersion.
  Holder holder;
  const ASErr code = holder.Acquire(basic, name, requestedVersion);
  return MakeSuiteStatusEntry(name, requestedVersion, holder.ObtainedVersion(), code, "");
}

}  // namespace

// Availability follows from the code alone. The "error" member exists only for a non-empty
// message, so a failure reported through ProbeHeld carries a code but no "error".
JsonValue MakeSuiteStatusEntry(const char* name, int32_t requestedVersion, int32_t obtainedVersion, ASErr code,
                               const std::string& message) {
  JsonValue entry = MakeJsonObject();
  // A null name becomes "", since a string_view must not be built from a null pointer.
  entry.members.emplace("name", MakeJsonString(name != nullptr ? name : ""));
  entry.members.emplace("available", MakeJsonBool(code == kNoErr));
  entry.members.emplace("requestedVersion", MakeJsonNumber(requestedVersion));
  entry.members.emplace("version", MakeJsonNumber(obtainedVersion));
  // As text, the code is not bound by the 10,000,000 limit that MakeJsonNumber puts on the two
  // versions.
  entry.members.emplace("errorCode", MakeJsonString(std::to_string(code)));
  if (!message.empty()) entry.members.emplace("error", MakeJsonString(message));
  return entry;
}

JsonValue ProbeSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<SuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbeArtSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<ArtSuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbeDocumentSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<DocumentSuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbeDocumentViewSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<DocumentViewSuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbePathStyleSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<PathStyleSuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbePathSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<PathSuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbeUndoSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  return ProbeHeld<UndoSuiteHolder>(basic, name, requestedVersion);
}

JsonValue ProbeAnnotatorDrawerSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion) {
  try {
    // No version is passed here: requestedVersion is only echoed in the entry, and Version()
    // supplies the obtained one.
    const AnnotatorDrawerSuiteRef drawers(basic);
    return MakeSuiteStatusEntry(name, requestedVersion, drawers.Version(), kNoErr, "");
  } catch (const pexa_selection_sdk::SuiteUnavailable& e) {
    // This handler stands first because it can pass on the code carried by the exception; the
    // general one has none and reports kBadParameterCode. Both give 0 as the obtained version.
    return MakeSuiteStatusEntry(name, requestedVersion, 0, e.code(), e.what());
  } catch (const std::exception& e) {
    return MakeSuiteStatusEntry(name, requestedVersion, 0, kBadParameterCode, e.what());
  }
}

// Row order becomes the order of the reported array. Only the tool row depends on the argument: 0
// asks for version 19, 21 asks for 21. A suite with its own holder type must be paired with the
// probe for that type.
std::vector<SuiteProbeRow> InteractiveSceneProbeRows(int32_t toolVersion) {
  return {
      {kAIToolSuite, toolVersion != 0 ? toolVersion : kDefaultToolVersion, ProbeSuite},
      {kAIAnnotatorSuite, 6, ProbeSuite},
      {kAITimerSuite, 5, ProbeSuite},
      {kAINotifierSuite, 4, ProbeSuite},
      {kAIUndoSuite, 8, ProbeUndoSuite},
      {kAIDocumentSuite, 16, ProbeDocumentSuite},
      {kAIDocumentViewSuite, 13, ProbeDocumentViewSuite},
      {kAIArtSuite, 19, ProbeArtSuite},
      {kAIPathSuite, 12, ProbePathSuite},
      {kAIPathStyleSuite, 13, ProbePathStyleSuite},
      {kAIHitTestSuite, 7, ProbeSuite},
      {kAIAnnotatorDrawerSuite, 5, ProbeAnnotatorDrawerSuite},
      {kAILayerSuite, 13, ProbeSuite},
      {kAITextFrameSuite, 4, ProbeSuite},
      {kAIATEPaintSuite, 3, ProbeSuite},
      {kATECharFeaturesSuite, 101, ProbeSuite},
      {kATEApplicationPaintSuite, 1, ProbeSuite},
      {kATEFontSuite, 1, ProbeSuite},
  };
}

// A suite that cannot be acquired still gets its entry, with "available" false, and the later rows
// are probed all the same. A toolVersion beyond 10,000,000 in magnitude throws from
// MakeJsonNumber, so no array is returned.
JsonValue ProbeInteractiveSceneSuites(const SPBasicSuite* basic, int32_t toolVersion) {
  JsonValue suites = MakeJsonArray();
  for (const SuiteProbeRow& row : InteractiveSceneProbeRows(toolVersion))
    suites.items.push_back(row.probe(basic, row.name, row.requestedVersion));
  return suites;
}

}  // namespace pexa
