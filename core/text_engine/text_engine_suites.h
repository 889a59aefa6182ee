// The text engine's suites, held in the pointers that the text wrapper classes read (a member of
// core's record of the run, core/core_run.h). Because the pointers are shared, at most one suite
// set is alive at a time; each set empties the pointers it filled.
#pragma once
#include <cstdint>

#include "core/suites/scoped_suite.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ate_application_paint.h"
#include "sdk/suites/ate_char_features.h"
#include "sdk/suites/ate_font.h"
#include "sdk/suites/ate_para_features.h"
#include "sdk/suites/ate_story.h"
#include "sdk/suites/ate_text_frame.h"
#include "sdk/suites/ate_text_frames_iterator.h"
#include "sdk/suites/ate_text_lines_iterator.h"
#include "sdk/suites/ate_text_range.h"
#include "sdk/suites/ate_text_ranges.h"

namespace pexa {

struct TextEngineSuitePointers {
  const ATEStorySuite* story = nullptr;                            // "ATE Story Suite" 1            core
  const ATETextRangeSuite* textRange = nullptr;                    // "ATE TextRange Suite" 1        core
  const ATETextRangesSuite* textRanges = nullptr;                  // "ATE TextRanges Suite" 1       core
  const ATETextFrameSuite* textFrame = nullptr;                    // "ATE TextFrame Suite" 101      core
  const ATECharFeaturesSuite* charFeatures = nullptr;              // "ATE CharFeatures Suite" 101   engine
  const ATEApplicationPaintSuite* applicationPaint = nullptr;      // "ATE ApplicationPaint Suite" 1 engine
  const ATEFontSuite* font = nullptr;                              // "ATE Font Suite" 1             engine
  const ATEParaFeaturesSuite* paraFeatures = nullptr;              // "ATE ParaFeatures Suite" 101   paragraph
  const ATETextFramesIteratorSuite* textFramesIterator = nullptr;  // "ATE TextFramesIterator Suite" 1
  const ATETextLinesIteratorSuite* textLinesIterator = nullptr;    // "ATE TextLinesIterator Suite" 1
};
extern TextEngineSuitePointers& gTextEngineSuites;

// The core group: story, text range, text ranges and text frame. A failure is logged, what was
// acquired is released and the code returned.
ASErr AcquireTextEngineSuites(const SPBasicSuite* basic);
void ReleaseTextEngineSuites(const SPBasicSuite* basic);

// The core and engine groups; the constructor throws "<stage> (SDK <code>)" with everything
// released. Release is safe to repeat.
class TextEngineSuites {
 public:
  explicit TextEngineSuites(const SPBasicSuite* basic);
  ~TextEngineSuites() { Release(); }
  TextEngineSuites(const TextEngineSuites&) = delete;
  TextEngineSuites& operator=(const TextEngineSuites&) = delete;
  void Release();

 protected:
  const SPBasicSuite* basic_;
  bool coreAcquired_ = false;
};

// Adds the paragraph features ("Acquire paragraph features").
class ParagraphTextSuites : public TextEngineSuites {
 public:
  explicit ParagraphTextSuites(const SPBasicSuite* basic);
  ~ParagraphTextSuites();
};

// Adds paragraph features ("Acquire text paragraphs") and both iterators.
class TextIterationSuites : public TextEngineSuites {
 public:
  explicit TextIterationSuites(const SPBasicSuite* basic);
  ~TextIterationSuites() { Release(); }
  void Release();

 private:
  bool paragraphHeld_ = false;
  bool framesIteratorHeld_ = false;
  bool linesIteratorHeld_ = false;
};

// The suites of the text-bounds measurement of mask release: the text engine and
// "AI Text Frame Suite" 4, released in reverse order.
struct TextBoundsSuites {
  explicit TextBoundsSuites(const SPBasicSuite* basic);
  TextEngineSuites engine;
  ScopedSuite textFrame;
};

}  // namespace pexa
