// "AI Annotator Suite": annotators drawn over the document view. The layout is ours. An
// annotator gets "AI Annotation" / "AI Draw" for each view the host redraws while it is active;
// invalidating a rectangle of a view (view pixels) asks for that redraw.
#pragma once
#include "sdk/ai_messages.h"
#include "sdk/ai_view_geometry.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIAnnotatorSuite "AI Annotator Suite"
enum {
  kAIAnnotatorSuiteVersion = 6,
  kAIAnnotatorSuiteCount = 7,
};

typedef struct AIAnnotatorSuite {
  // A new annotator is active; the name is copied.
  ASErr (*AddAnnotator)(SPPluginRef self, const char* name, AIAnnotatorHandle* annotator);  // 0
  ASErr (*GetAnnotatorName)(AIAnnotatorHandle annotator, const char** name);                // 1
  ASErr (*GetAnnotatorActive)(AIAnnotatorHandle annotator, ASBoolean* active);              // 2
  ASErr (*SetAnnotatorActive)(AIAnnotatorHandle annotator, ASBoolean active);               // 3
  // A null view is the current one.
  ASErr (*InvalAnnotationRect)(AIDocumentViewHandle view, const AIRect* rect);  // 4
  ASErr (*CountAnnotators)(int32_t* count);                                     // 5
  ASErr (*GetNthAnnotator)(int32_t index, AIAnnotatorHandle* annotator);        // 6
} AIAnnotatorSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIAnnotatorSuite) == kAIAnnotatorSuiteCount * sizeof(SPSuiteFn));
#endif
