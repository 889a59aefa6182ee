// The fixture of the outline engine tests: documents built in code, a craft bundle and (on
// demand) an outline engine over the simulated host, both released before the check that every
// suite, string and memory block was given back.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "core/strings/string_suites.h"
#include "prepress/engine/craft_outline_engine.h"
#include "tests/artwork/art_host_test.h"

namespace pexa_test {

// One host function, and the message a call through it failing ('PARM') or absent gives.
struct BrokenFunction {
  const char* suite;
  int32_t version;
  size_t position;
  std::string message;
};

class OutlineEngineHostTest : public ArtSuiteHostTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
    craft_ = std::make_unique<pexa::CraftSuites>(basic());
  }
  void TearDown() override {
    engine_.reset();
    craft_.reset();
    pexa::ReleaseStringSuites(basic());
    ArtSuiteHostTest::TearDown();
  }
  pexa::CraftSuites& craft() { return *craft_; }
  pexa::CraftOutlineEngine& engine(double scale = 1) {
    if (!engine_) engine_ = std::make_unique<pexa::CraftOutlineEngine>(craft_.get(), pexa::UnderbaseParams{}, scale);
    return *engine_;
  }
  void DropEngine() { engine_.reset(); }

  // Runs `check` once per case with its function failing ('PARM') or, when `absent`, emptied
  // from its table; the function is put back after each.
  void WithEachBroken(const std::vector<BrokenFunction>& cases, bool absent,
                      const std::function<void(const BrokenFunction&)>& check) {
    simhost::SuiteRegistry& suites = host().Suites();
    for (const BrokenFunction& c : cases) {
      SCOPED_TRACE(std::string(c.suite) + " position " + std::to_string(c.position));
      const SPSuiteFn kept = suites.Slot(c.suite, c.version, c.position);
      if (absent) suites.SetSlot(c.suite, c.version, c.position, nullptr);
      else suites.SetFunctionFailure(c.suite, c.version, c.position, kBadParameterCode);
      check(c);
      if (absent) suites.SetSlot(c.suite, c.version, c.position, kept);
      else suites.ClearFunctionFailures();
    }
  }

  // A path of corner anchors (no handles) inside `target`, at its bottom.
  simhost::ArtId AddPolyline(const std::vector<simhost::Point>& anchors, bool closed,
                             simhost::ArtId target = simhost::ArtId::None) {
    simhost::ArtId id = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideBottom, target);
    simhost::Art& a = *doc().art(id);
    for (const simhost::Point& p : anchors) a.segments.push_back(simhost::Segment::Corner(p));
    a.closed = closed;
    a.style().fillPaint = true;
    a.style().fill = simhost::Color::Gray(1);
    return id;
  }

 private:
  std::unique_ptr<pexa::CraftSuites> craft_;
  std::unique_ptr<pexa::CraftOutlineEngine> engine_;
};

}  // namespace pexa_test
