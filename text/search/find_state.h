// The record of the last successful "Find Text", which ties a later "Replace Text" to the search
// that prepared it: the frames searched, the pattern and the session. Part of the text record of
// the run (text/text_run.cpp); everything runs on the host's UI thread, one message at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_document.h"

namespace pexa {

struct FindState {
  bool valid = false;
  std::string sessionId;
  std::string findString;  // as received (UTF-8)
  bool useRegex = false;
  std::vector<AIArtHandle> frames;  // every frame collected, not only those with matches
  int32_t matchCount = 0;
  AIDocumentHandle document = nullptr;  // where the search ran: the frames are its handles
};

FindState& CurrentFindState();
void ResetFindState();

}  // namespace pexa
