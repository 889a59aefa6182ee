// Suite status probes for the diagnostics of the interactive scenes: each acquires one suite the
// way the feature code does, records the outcome as a JSON entry and releases it again. A
// failed acquisition is data in the entry, never an exception.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "sdk/sp_basic.h"

namespace pexa {

using SuiteProbe = JsonValue (*)(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);

// {"available", "errorCode" (signed decimal text), "name", "requestedVersion", "version"}, and
// "error" when the message is not empty.
JsonValue MakeSuiteStatusEntry(const char* name, int32_t requestedVersion, int32_t obtainedVersion, ASErr code,
                               const std::string& message);

// Exactly the requested version.
JsonValue ProbeSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
// The compatible holders, falling forward to a newer listed version.
JsonValue ProbeArtSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
JsonValue ProbeDocumentSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
JsonValue ProbeDocumentViewSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
JsonValue ProbePathStyleSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
JsonValue ProbePathSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
JsonValue ProbeUndoSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);
// The drawer reference walks its own versions (9 to 5); name and version only label the entry.
JsonValue ProbeAnnotatorDrawerSuite(const SPBasicSuite* basic, const char* name, int32_t requestedVersion);

struct SuiteProbeRow {
  const char* name;
  int32_t requestedVersion;
  SuiteProbe probe;
};

// The eighteen suites of the capabilities diagnostics, in reply order. `toolVersion` is the
// Tool suite version the interactive scenes obtained, 0 when they obtained none (19 is probed).
std::vector<SuiteProbeRow> InteractiveSceneProbeRows(int32_t toolVersion);

// The entries of those rows, probed in order: the "suites" array of the reply.
JsonValue ProbeInteractiveSceneSuites(const SPBasicSuite* basic, int32_t toolVersion);

}  // namespace pexa
