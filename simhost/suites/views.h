// The document's views: each shows the artwork from a top-left artwork point at a zoom, over a
// window of whole pixels. A null view handle means the first (current) view.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/ai_messages.h"

struct AIDocumentViewOpaque {
  AIRealPoint origin{0, 800};  // the artwork point at the window's top-left pixel
  double zoom = 1;
  int32_t width = 1200;
  int32_t height = 800;
};

namespace simhost {

class Views {
 public:
  Views();  // one view
  AIDocumentViewHandle Add();
  AIDocumentViewHandle Nth(int32_t index) const;
  // The view itself, the first one for null, or null when unknown.
  AIDocumentViewHandle Resolve(AIDocumentViewHandle view) const;

 private:
  std::vector<std::unique_ptr<AIDocumentViewOpaque>> views_;
};

}  // namespace simhost
