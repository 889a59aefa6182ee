// One "AI Draw" sent to an annotator with a fresh recording drawer, as the host sends it at a
// redraw: the drawing calls it made, each as "position: words".
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simhost/host.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"

namespace pexa_test {

inline std::vector<std::string> RecordDraw(simhost::Host& host, AIAnnotatorHandle annotator,
                                           AIDocumentViewHandle view = nullptr) {
  simhost::AnnotationRequest request;
  request.annotator = annotator;
  request.view = view;
  AIAnnotatorDrawer* drawer = host.Service<simhost::Drawings>().NewDrawer();
  request.drawer = drawer;
  EXPECT_EQ(simhost::SendAnnotationMessage(host, "AI Draw", request), kNoErr);
  std::vector<std::string> calls;
  for (const simhost::SuiteCall& call : drawer->calls)
    calls.push_back(std::to_string(call.position) + ": " + call.arguments);
  return calls;
}

}  // namespace pexa_test
