// Core's part of a run of the plug-in: the string suites' binder and pointers, the text engine's
// suite pointers, the UI language and the answered host session (core/run_slot.h says how a
// layer keeps a run). The record itself is private to core/core_run.cpp; the code reaches it
// through the names its own headers declare (gSPBlocksSuite, TheStringSuiteBinder(),
// gTextEngineSuites, UiIsEnglish(), AnsweredHostSession(), ...).
#pragma once

namespace pexa {

// Held by the run object of plugin/: while it lives, core's record is this run's own. It begins
// the record fresh and, when it ends, leaves a fresh one for messages that arrive with no run.
// Only what the record holds is freed: suites are given back by the shut-down steps before.
class CoreRunPart {
 public:
  CoreRunPart();
  ~CoreRunPart();
  CoreRunPart(const CoreRunPart&) = delete;
  CoreRunPart& operator=(const CoreRunPart&) = delete;
};

}  // namespace pexa
