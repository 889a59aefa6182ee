// Artwork tests: a host whose document the test builds, and the plug-in's own suite holders to
// reach it, as the plug-in's code will.
#pragma once
#include <string>
#include <vector>

#include "core/suites/scoped_suite.h"
#include "core/suites/suite_holder.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "simhost/suites/handles.h"
#include "tests/support/suite_host_test.h"

namespace pexa_test {

class ArtworkTest : public SuiteHostTest {
 protected:
  void ExpectAllGivenBack() override {
    SuiteHostTest::ExpectAllGivenBack();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }

 public:
  simhost::Document& doc() { return host().CurrentDocument(); }
  simhost::ArtId LayerGroup() { return doc().layer(doc().currentLayer())->group; }
  simhost::ArtId Add(simhost::ArtKind kind, simhost::Place place, simhost::ArtId target, const std::string& name = "") {
    simhost::ArtId id = doc().NewArt(kind, place, target);
    if (id != simhost::ArtId::None) doc().art(id)->name = name;
    return id;
  }
  // A closed path through the corners, each a retracted anchor.
  simhost::ArtId Polygon(const std::vector<simhost::Point>& corners, simhost::Place place, simhost::ArtId target,
                         const std::string& name = "") {
    simhost::ArtId id = Add(simhost::ArtKind::Path, place, target, name);
    simhost::Art& a = *doc().art(id);
    for (simhost::Point p : corners) a.segments.push_back(simhost::Segment::Corner(p));
    a.closed = true;
    return id;
  }
};

// The Art, Layer, Matching Art and MdMemory suites as the plug-in holds them.
struct HeldArtSuites {
  explicit HeldArtSuites(const SPBasicSuite* basic)
      : art(basic, kAIArtSuite, 19),
        layers(basic, kAILayerSuite, 13),
        matching(basic, kAIMatchingArtSuite, 7),
        memory(basic, kAIMdMemorySuite, 3) {}
  const AIArtSuite& Art() const { return *art.As<AIArtSuite>(); }
  template <class Fn>
  Fn At(size_t position) const {
    return reinterpret_cast<Fn>(reinterpret_cast<const SPSuiteFn*>(art.Get())[position]);
  }
  pexa::ScopedArtSuite art;
  pexa::ScopedSuite layers;
  pexa::ScopedSuite matching;
  pexa::ScopedSuite memory;
  const AILayerSuite& Layers() const { return *layers.As<AILayerSuite>(); }
  const AIMatchingArtSuite& Matching() const { return *matching.As<AIMatchingArtSuite>(); }
  const AIMdMemorySuite& Memory() const { return *memory.As<AIMdMemorySuite>(); }
  // The handles a matching answer holds, its memory disposed of.
  std::vector<AIArtHandle> Take(AIArtHandle** handle, int32_t count) const {
    std::vector<AIArtHandle> out;
    if (handle == nullptr) return out;
    out.assign(*handle, *handle + count);
    Memory().MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(handle));
    return out;
  }
};

}  // namespace pexa_test
