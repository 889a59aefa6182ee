// The fixture of the art and selection tests: small documents built in code, the handles the
// host hands out for them, and a check after every test that every suite and every matching
// block was given back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/suites/ai_layer.h"
#include "simhost/document/document.h"
#include "simhost/suites/handles.h"
#include "tests/support/suite_host_test.h"

namespace pexa_test {

using simhost::ArtHandle;
using simhost::LayerHandle;

// A closed rectangle path (y up: top > bottom) placed at `place` relative to `target`.
inline simhost::ArtId AddRect(simhost::Document& doc, double left, double top, double right, double bottom,
                              simhost::Place place = simhost::Place::InsideBottom,
                              simhost::ArtId target = simhost::ArtId::None) {
  using simhost::Segment;
  simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, place, target);
  simhost::Art& a = *doc.art(id);
  a.segments = {Segment::Corner({left, top}), Segment::Corner({right, top}), Segment::Corner({right, bottom}),
                Segment::Corner({left, bottom})};
  a.closed = true;
  a.style().fillPaint = true;
  a.style().fill = simhost::Color::Gray(1);
  return id;
}

inline simhost::ArtId AddGroup(simhost::Document& doc, simhost::Place place = simhost::Place::InsideBottom,
                               simhost::ArtId target = simhost::ArtId::None) {
  return doc.NewArt(simhost::ArtKind::Group, place, target);
}

class ArtSuiteHostTest : public SuiteHostTest {
 protected:
  simhost::Document& doc() { return host().CurrentDocument(); }
  // No suite, matching block, dictionary reference or host string left with the plug-in.
  void ExpectAllGivenBack() override { EXPECT_EQ(host().Outstanding(), std::vector<std::string>{}); }
  // Leaves the host without an open document window.
  void CloseDocument() { ASSERT_TRUE(host().CloseDocument(0)); }
};

}  // namespace pexa_test
