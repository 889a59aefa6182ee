// A host whose path style answers carry a dash of seven values, which the simulated host itself
// never stores (it keeps six at most): for the readers' refusal of a broken style record.
#pragma once
#include "sdk/suites/ai_path_style.h"
#include "simhost/suite_registry.h"

namespace pexa_test {

inline AIPathStyleGetPathStyleFn& HostGetPathStyle() {
  static AIPathStyleGetPathStyleFn function = nullptr;
  return function;
}

inline ASErr SevenDashStyle(AIArtHandle art, AIPathStyle* style, ASBoolean* first, ASBoolean* second) {
  const ASErr code = HostGetPathStyle()(art, style, first, second);
  style->stroke.dash.length = 7;
  return code;
}

// Wraps "AI Path Style Suite" 13's style query of `suites` so that it answers seven dash values.
inline void AnswerSevenDashes(simhost::SuiteRegistry& suites) {
  HostGetPathStyle() = reinterpret_cast<AIPathStyleGetPathStyleFn>(suites.Slot(kAIPathStyleSuite, 13, 23));
  suites.SetSlot(kAIPathStyleSuite, 13, 23, reinterpret_cast<SPSuiteFn>(&SevenDashStyle));
}

}  // namespace pexa_test
