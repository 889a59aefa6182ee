// "AI Document List Suite": the list of open documents.
#pragma once
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIDocumentListSuite "AI Document List Suite"
enum {
  kAIDocumentListSuiteVersion10 = 10,
  kAIDocumentListSuiteVersion11 = 11,
  kAIDocumentListSuiteVersion12 = 12,
};

// Positions of the functions the plug-in calls (0-based).
enum {
  kAIDocumentListCountPosition = 0,  // count documents
};

typedef ASErr (*AIDocumentListCountFn)(int32_t* count);

#ifdef __cplusplus
}
#endif
