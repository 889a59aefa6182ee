// Core's record of the run, its slot and every name through which the code reaches it.
#include "core/core_run.h"

#include <string>

#include "core/run_slot.h"
#include "core/strings/string_suites.h"
#include "core/text_engine/text_engine_suites.h"
#include "core/ui_language.h"
#include "core/version/version_handlers.h"

namespace pexa {
namespace {

struct CoreRunRecord {
  StringSuiteBinder strings;
  const SPBlocksSuite* blocksSuite = nullptr;
  const AIUnicodeStringSuite* unicodeStringSuite = nullptr;
  bool stringsBoundForRun = false;
  TextEngineSuitePointers textEngine;
  bool uiEnglish = false;
  std::string answeredHostSession;
};

RunSlot<CoreRunRecord> slot;

}  // namespace

// Bound before any dynamic initialiser runs (the text engine's slot tables take their
// addresses), and still naming the record's members after each renewal.
constinit const SPBlocksSuite*& gSPBlocksSuite = slot.Get().blocksSuite;
constinit const AIUnicodeStringSuite*& gUnicodeStringSuite = slot.Get().unicodeStringSuite;
constinit TextEngineSuitePointers& gTextEngineSuites = slot.Get().textEngine;

StringSuiteBinder& TheStringSuiteBinder() { return slot.Get().strings; }
bool& StringSuitesBoundForRun() { return slot.Get().stringsBoundForRun; }

void SetUiEnglish(bool english) { slot.Get().uiEnglish = english; }
bool UiIsEnglish() { return slot.Get().uiEnglish; }

std::string& AnsweredHostSession() { return slot.Get().answeredHostSession; }

CoreRunPart::CoreRunPart() { slot.Renew(); }
CoreRunPart::~CoreRunPart() { slot.Renew(); }

}  // namespace pexa
