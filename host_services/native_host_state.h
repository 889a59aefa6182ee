// The record of the native host services for one run of the plug-in (start-up to shut-down):
// host session, document and revisions, the dispatch timer and notifiers. Kept in the services'
// record of the run (host_services/host_services_run.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_document.h"

namespace pexa {

struct NativeHostState {
  SPBasicSuite* basic = nullptr;
  SPPluginRef plugin = nullptr;
  std::string hostSessionId;
  uint64_t scopedIdCounter = 0;
  AITimerHandle dispatchTimer = nullptr;
  std::vector<AINotifierHandle> notifiers;  // registration order, only those registered
  bool ready = false;
  std::string failureText;
  bool stopping = false;  // set once by the stop, never cleared within a run
  uint64_t contextRevision = 1;
  bool contextChanged = false;
  AIDocumentHandle rememberedDocument = nullptr;
  std::string documentId;
  uint64_t selectionRevision = 0;
  bool selectionStatePending = false;
};

NativeHostState& NativeHost();

}  // namespace pexa
