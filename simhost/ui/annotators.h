// The host's annotators: plug-in drawings over the document view, each active or not, the view
// rectangles the plug-ins invalidated, in order, and what each drew at the last redraw. After a
// message that invalidated, the host sends "AI Draw" to every active annotator for each view it
// invalidated, each with a fresh recording drawer (RedrawAnnotations).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/ai_view_geometry.h"
#include "simhost/suites/suite_calls.h"

struct AIAnnotatorOpaque {
  std::string name;
  SPPluginRef plugin = nullptr;
  bool active = true;
};

namespace simhost {

struct Invalidation {
  AIDocumentViewHandle view = nullptr;
  AIRect rect{};
};

struct Annotators {
  std::vector<std::unique_ptr<AIAnnotatorOpaque>> all;
  std::vector<Invalidation> invalidations;
  // Set by an invalidation; the host redraws once the message that asked for it is over.
  bool redrawPending = false;
  // The views invalidated since the last redraw (null for the first view), each redrawn once.
  std::vector<AIDocumentViewHandle> dirtyViews;
  // The drawing calls of the last redraw, by view and annotator.
  std::map<std::pair<AIDocumentViewHandle, AIAnnotatorHandle>, std::vector<SuiteCall>> lastDrawing;

  AIAnnotatorOpaque* Find(AIAnnotatorHandle h) {
    for (auto& a : all)
      if (a.get() == h) return a.get();
    return nullptr;
  }
  AIAnnotatorOpaque* Named(const std::string& name) {
    for (auto& a : all)
      if (a->name == name) return a.get();
    return nullptr;
  }
};

class Host;
// "AI Draw" to every active annotator in each view invalidated since the last redraw.
void RedrawAnnotations(Host& host);
// The user scrolls (view pixels) or zooms view `index`: "AI Document View Changed Notifier",
// "AI Invalidate" to every active annotator, then a redraw of that view. False, with nothing changed, for an
// unknown view, no document, or a zoom not above 0.
bool ScrollOrZoomView(Host& host, int32_t index, double zoom, double dx, double dy);

}  // namespace simhost
