// The suites of one Path Snapshot or Draw Batch request, acquired in this order and given back
// in reverse: Art (21, 20, 19), Path (13, 12), Matching Art 7, MdMemory 3. A missing one throws
// (SuiteUnavailable, or the suite name with " (SDK <code>)").
#pragma once
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_ref.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"

namespace pexa {

struct PathSuites {
  explicit PathSuites(const SPBasicSuite* basic)
      : art(basic),
        path(basic),
        matching(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion),
        memory(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion) {}

  const AIArtSuite* Art() const { return art.art; }
  const AIMatchingArtSuite* Matching() const { return matching.As<AIMatchingArtSuite>(); }
  const AIMdMemorySuite* Memory() const { return memory.As<AIMdMemorySuite>(); }

  ArtSuiteRef art;
  PathSuiteRef path;
  ScopedSuite matching;
  ScopedSuite memory;
};

}  // namespace pexa
