// The document's views: each shows the artwork from a top-left artwork point at a zoom, over a
// window of whole pixels. A null view handle means the first (current) view. A view follows an
// artboard of the current document: its window shows that artboard whole at its zoom (without
// artboards, a 1200 by 800 window at the zoom, from (0, 800)).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/ai_messages.h"
#include "simhost/document/document.h"

struct AIDocumentViewOpaque {
  AIRealPoint origin{0, 800};  // the artwork point at the window's top-left pixel
  double zoom = 1;
  int32_t width = 1200;
  int32_t height = 800;
  size_t artboard = 0;  // the artboard it shows
};

namespace simhost {

class Views {
 public:
  Views();  // one view, following the current document
  // A new window on the current document (its first artboard at zoom 1), last in the order.
  AIDocumentViewHandle Add();
  // Shows `artboard` of `doc` at `zoom` (above 0) in the view; false, with nothing changed, for
  // a view it does not know or a bad zoom.
  bool Show(AIDocumentViewHandle view, const simhost::Document& doc, size_t artboard, double zoom);
  // Every view fits its artboard of `doc` again (after a document was opened or switched to).
  void Follow(const simhost::Document& doc);
  AIDocumentViewHandle Nth(int32_t index) const;
  // The view itself, the first one for null, or null when unknown.
  AIDocumentViewHandle Resolve(AIDocumentViewHandle view) const;

 private:
  std::vector<std::unique_ptr<AIDocumentViewOpaque>> views_;
};

}  // namespace simhost
