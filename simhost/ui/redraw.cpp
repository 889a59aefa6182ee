// The host's redraw of annotations after an invalidation or a user's scroll or zoom: "AI Draw"
// to every active annotator, for each view of the current document, each with a fresh recording
// drawer.
#include <cmath>

#include "simhost/host.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/views.h"
#include "simhost/ui/annotators.h"

namespace simhost {

void RedrawAnnotations(Host& host) {
  if (!host.HasDocument()) return;
  Annotators& annotators = host.Service<Annotators>();
  const Views& views = host.Service<Views>();
  for (int32_t index = 0; AIDocumentViewHandle view = views.Nth(index); ++index) {
    for (size_t i = 0; i < annotators.all.size(); ++i) {
      AIAnnotatorOpaque* annotator = annotators.all[i].get();
      if (!annotator->active) continue;
      AnnotationRequest request;
      request.annotator = annotator;
      request.view = view;
      AIAnnotatorDrawer* drawer = host.Service<Drawings>().NewDrawer();
      request.drawer = drawer;
      (void)SendAnnotationMessage(host, kSelectorAIDrawAnnotation, request);  // a drawing's code changes nothing
      annotators.lastDrawing[{view, annotator}] = drawer->calls;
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
  annotators.redrawPending = false;
  RedrawAnnotations(host);
  return true;
}

}  // namespace simhost
