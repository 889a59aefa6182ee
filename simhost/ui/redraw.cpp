// The host's redraw of annotations after an invalidation or a user's scroll or zoom: "AI Draw"
// to every active annotator in each view that was invalidated, or in the view the user changed,
// each with a fresh recording drawer.
#include <cmath>

#include "simhost/host.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/views.h"
#include "simhost/ui/annotators.h"

namespace simhost {

namespace {

void RedrawView(Host& host, AIDocumentViewHandle view) {
  Annotators& annotators = host.Service<Annotators>();
  for (size_t i = 0; i < annotators.all.size(); ++i) {
    AIAnnotatorOpaque* annotator = annotators.all[i].get();
    // The view is drawn afresh: an inactive annotator's earlier drawing is gone from it.
    if (!annotator->active) {
      annotators.lastDrawing.erase({view, annotator});
      continue;
    }
    AnnotationRequest request;
    request.annotator = annotator;
    request.view = view;
    AIAnnotatorDrawer* drawer = host.Service<Drawings>().NewDrawer();
    request.drawer = drawer;
    (void)SendAnnotationMessage(host, kSelectorAIDrawAnnotation, request);  // a drawing's code changes nothing
    annotators.lastDrawing[{view, annotator}] = drawer->calls;
  }
}

}  // namespace

void RedrawAnnotations(Host& host) {
  Annotators& annotators = host.Service<Annotators>();
  std::vector<AIDocumentViewHandle> dirty;
  dirty.swap(annotators.dirtyViews);
  if (!host.HasDocument()) return;
  const Views& views = host.Service<Views>();
  // In the views' order, each once.
  for (int32_t index = 0; AIDocumentViewHandle view = views.Nth(index); ++index) {
    for (AIDocumentViewHandle d : dirty) {
      if (views.Resolve(d) != view) continue;
      RedrawView(host, view);
      break;
    }
  }
}

bool ScrollOrZoomView(Host& host, int32_t index, double zoom, double dx, double dy) {
  Views& views = host.Service<Views>();
  AIDocumentViewHandle view = views.Nth(index);
  if (view == nullptr || !host.HasDocument() || !(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(dx) ||
      !std::isfinite(dy))
    return false;
  view->zoom = zoom;
  view->origin.h += dx / zoom;
  view->origin.v -= dy / zoom;
  host.Notify("AI Document View Changed Notifier");
  Annotators& annotators = host.Service<Annotators>();
  for (size_t i = 0; i < annotators.all.size(); ++i) {
    if (!annotators.all[i]->active) continue;
    AnnotationRequest request;
    request.annotator = annotators.all[i].get();
    request.view = view;
    (void)SendAnnotationMessage(host, kSelectorAIInvalidateAnnotation, request);  // its code changes nothing
  }
  // The changed view, and whatever the annotators invalidated meanwhile.
  annotators.dirtyViews.push_back(view);
  annotators.redrawPending = false;
  RedrawAnnotations(host);
  return true;
}

}  // namespace simhost
