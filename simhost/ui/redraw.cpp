// The host's redraw of annotations after an invalidation: "AI Draw" to every active annotator,
// for each view of the current document, each with a fresh recording drawer.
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

}  // namespace simhost
