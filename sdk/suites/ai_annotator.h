// "AI Annotator Suite": annotators drawn over the document view.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIAnnotatorSuite "AI Annotator Suite"
enum {
  kAIAnnotatorSuiteVersion = 6,
};

#ifdef __cplusplus
}
#endif
