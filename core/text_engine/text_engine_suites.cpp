/*
 * Fills and empties the shared pointers of gTextEngineSuites, one suite per slot, and ties those
 * steps to object lifetimes. AcquireSlot and ReleaseSlot handle one slot; the classes stack groups
 * on top: core first, then character features, paint and font, then what a derived class adds.
 * Release runs in the opposite order. A constructor that fails undoes what it had acquired before
 * the exception leaves, so a caller gets a full set or none.
 */
#include "core/text_engine/text_engine_suites.h"

#include <iterator>
#include <sstream>

#include "core/errors.h"
#include "core/log.h"
#include "core/suites/suite_acquire.h"
#include "sdk/suites/ai_text_frame.h"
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

namespace {

struct Slot {
  const char* name;
  int32_t version;
  PublishedSlot pointer;
};

const Slot kCore[] = {
    {kATEStorySuite, kATEStorySuiteVersion, &gTextEngineSuites.story},
    {kATETextRangeSuite, kATETextRangeSuiteVersion, &gTextEngineSuites.textRange},
    {kATETextRangesSuite, kATETextRangesSuiteVersion, &gTextEngineSuites.textRanges},
    {kATETextFrameSuite, kATETextFrameSuiteVersion, &gTextEngineSuites.textFrame},
};
const Slot kCharFeatures{kATECharFeaturesSuite, kATECharFeaturesSuiteVersion, &gTextEngineSuites.charFeatures};
const Slot kApplicationPaint{kATEApplicationPaintSuite, kATEApplicationPaintSuiteVersion,
                             &gTextEngineSuites.applicationPaint};
const Slot kFont{kATEFontSuite, kATEFontSuiteVersion, &gTextEngineSuites.font};
const Slot kParaFeatures{kATEParaFeaturesSuite, kATEParaFeaturesSuiteVersion, &gTextEngineSuites.paraFeatures};
const Slot kFramesIterator{kATETextFramesIteratorSuite, kATETextFramesIteratorSuiteVersion,
                           &gTextEngineSuites.textFramesIterator};
const Slot kLinesIterator{kATETextLinesIteratorSuite, kATETextLinesIteratorSuiteVersion,
                          &gTextEngineSuites.textLinesIterator};

// Writes the pointer whether or not the acquisition worked, so a failed slot does not keep the
// value it held before.
ASErr AcquireSlot(const SPBasicSuite* basic, const Slot& slot) {
  const void* table = nullptr;
  const ASErr code = AcquireSuite(basic, slot.name, slot.version, &table);
  slot.pointer.Write(table);
  return code;
}
// ReleaseSuite gets the address of a local copy, so what it leaves there has to be written back to
// the shared pointer.
void ReleaseSlot(const SPBasicSuite* basic, const Slot& slot) {
  const void* table = slot.pointer.Read();
  ReleaseSuite(basic, slot.name, slot.version, &table);
  slot.pointer.Write(table);
}

}  // namespace

ASErr AcquireTextEngineSuites(const SPBasicSuite* basic) {
  for (const Slot& slot : kCore) {
    ASErr code = AcquireSlot(basic, slot);
    if (code == kNoErr) continue;
    try {
      std::ostringstream line;
      line << "acquire ATE suite failed: name=" << slot.name << " version=" << slot.version << " error=" << code;
      WriteLogLine(line.str().c_str());
    } catch (...) {
      // The code is what matters; a lost log line is not worth another failure.
    }
    // Covers all of kCore, not only the slots reached: if the third fails, the loop still visits
    // the fourth, which this call never wrote.
    ReleaseTextEngineSuites(basic);
    return code;
  }
  return kNoErr;
}

void ReleaseTextEngineSuites(const SPBasicSuite* basic) {
  // The test reads i before the decrement, so four entries give 3, 2, 1, 0 and the unsigned index
  // is not used after it wraps.
  for (size_t i = std::size(kCore); i-- > 0;) ReleaseSlot(basic, kCore[i]);
}

TextEngineSuites::TextEngineSuites(const SPBasicSuite* basic) : basic_(basic) {
  try {
    ThrowIfSdkError(AcquireTextEngineSuites(basic), "Acquire text engine");
    // Set only here because a failing AcquireTextEngineSuites has already released the core group;
    // Release must then leave it alone.
    coreAcquired_ = true;
    ThrowIfSdkError(AcquireSlot(basic, kCharFeatures), "Acquire character features");
    ThrowIfSdkError(AcquireSlot(basic, kApplicationPaint), "Acquire text paint");
    ThrowIfSdkError(AcquireSlot(basic, kFont), "Acquire text font");
  } catch (...) {
    Release();
    throw;
  }
}

void TextEngineSuites::Release() {
  ReleaseSlot(basic_, kFont);
  ReleaseSlot(basic_, kApplicationPaint);
  ReleaseSlot(basic_, kCharFeatures);
  if (coreAcquired_) {
    ReleaseTextEngineSuites(basic_);
    coreAcquired_ = false;
  }
}

ParagraphTextSuites::ParagraphTextSuites(const SPBasicSuite* basic) : TextEngineSuites(basic) {
  // On failure the base destructor releases the engine and core groups.
  ThrowIfSdkError(AcquireSlot(basic, kParaFeatures), "Acquire paragraph features");
}

ParagraphTextSuites::~ParagraphTextSuites() { ReleaseSlot(basic_, kParaFeatures); }

TextIterationSuites::TextIterationSuites(const SPBasicSuite* basic) : TextEngineSuites(basic) {
  try {
    ThrowIfSdkError(AcquireSlot(basic, kParaFeatures), "Acquire text paragraphs");
    paragraphHeld_ = true;
    ThrowIfSdkError(AcquireSlot(basic, kFramesIterator), "Acquire text frame iterator");
    framesIteratorHeld_ = true;
    ThrowIfSdkError(AcquireSlot(basic, kLinesIterator), "Acquire text line iterator");
    linesIteratorHeld_ = true;
  } catch (...) {
    // This class's destructor does not run when its constructor throws, so its suites must be
    // released here.
    Release();
    TextEngineSuites::Release();
    throw;
  }
}

// Hides the base Release and gives back only this class's three suites, each guarded by its flag;
// the base groups stay until the base destructor or an explicit TextEngineSuites::Release.
void TextIterationSuites::Release() {
  if (linesIteratorHeld_) ReleaseSlot(basic_, kLinesIterator);
  linesIteratorHeld_ = false;
  if (framesIteratorHeld_) ReleaseSlot(basic_, kFramesIterator);
  framesIteratorHeld_ = false;
  if (paragraphHeld_) ReleaseSlot(basic_, kParaFeatures);
  paragraphHeld_ = false;
}

// The engine member is built first; if textFrame then throws, the language destroys engine and its
// suites are released.
TextBoundsSuites::TextBoundsSuites(const SPBasicSuite* basic)
    : engine(basic), textFrame(basic, kAITextFrameSuite, kAITextFrameSuiteVersion) {}

}  // namespace pexa
