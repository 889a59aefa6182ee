/*
 * Serves a search request that arrives as a script message. HandleFindText turns the message into
 * a payload and stops exceptions; RunFindText reads the options, acquires the suites and collects
 * the text frames of the selection. Search then reads those frames story by story, matches the
 * pattern and, if asked, moves the selection onto the matches. The shared FindState is overwritten
 * only once Search has finished without a reply of its own, so a refused or failed search leaves
 * the earlier record in place for Replace Text.
 */
#include "text/search/find_text.h"

#include <exception>
#include <optional>
#include <vector>

#include "core/dispatch/script_message_input.h"
#include "core/json/json_parser.h"
#include "core/log.h"
#include "core/raw_json/raw_json.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/text_engine/text_engine_suites.h"
#include "platform/utf8.h"
#include "platform/win32.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/frames/text_frame_walk.h"
#include "text/search/find_state.h"
#include "text/search/search_holds.h"
#include "text/search/story_matches.h"
#include "text/services.h"

namespace pexa {

namespace {

// The suites of one search, acquired in order and given back in reverse on every path.
class FindSuites {
 public:
  explicit FindSuites(const SPBasicSuite* basic) : holds_(basic) {}
  // Runs after a partly failed Acquire too. SearchHolds has no destructor that releases anything,
  // so its three releases must be called here, each at its place in the reverse order.
  ~FindSuites() {
    const SPBasicSuite* basic = holds_.Basic();
    holds_.ReleaseEngine();
    holds_.ReleaseDocument();
    ReleaseSuite(basic, kAITextFrameSuite, kAITextFrameSuiteVersion, &textFrames);
    ReleaseSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory);
    ReleaseSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching);
    holds_.ReleaseArt();
  }
  FindSuites(const FindSuites&) = delete;
  FindSuites& operator=(const FindSuites&) = delete;

  // Stops at the first failure with its code and leaves the later pointers null, so nothing may be
  // called through them until this has returned kNoErr.
  ASErr Acquire() {
    const SPBasicSuite* basic = holds_.Basic();
    if (ASErr e = holds_.AcquireArt(&art)) return e;
    if (ASErr e = AcquireSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching)) return e;
    if (ASErr e = AcquireSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory)) return e;
    if (ASErr e = AcquireSuite(basic, kAITextFrameSuite, kAITextFrameSuiteVersion, &textFrames)) return e;
    if (ASErr e = holds_.AcquireDocument(&document)) return e;
    return holds_.AcquireEngine();
  }

  const AIArtSuite* art = nullptr;
  const AIMatchingArtSuite* matching = nullptr;
  const AIMdMemorySuite* memory = nullptr;
  const AITextFrameSuite* textFrames = nullptr;
  const AIDocumentSuite* document = nullptr;

 private:
  SearchHolds holds_;
};

// Unsigned subtraction gives the right span even when the tick counter wraps to 0 in between: from
// 0xFFFFFFF0 to 0x10 is 32 ms.
int32_t Since(DWORD start) { return static_cast<int32_t>(GetTickCount() - start); }

// A story matched as one whole point-text frame: the one match is all of its text.
bool WholePointFrame(const AITextFrameSuite* textFrames, const StoryMatches& s, int32_t size, size_t length) {
  // One match must run from 0 to size; several matches that cover the story between them do not
  // count.
  if (s.matches.size() != 1 || s.matches[0].start != 0 || s.matches[0].end != size) return false;
  if (static_cast<size_t>(size) != length || s.firstFrameArt == nullptr) return false;
  int16_t type = -1;
  if (HostCall(textFrames, &AITextFrameSuite::GetType, s.firstFrameArt, &type) != kNoErr || type != kATEPointText)
    return false;
  ASBoolean overflows = 1;
  // A failed call counts as a no, and the search then falls back to selecting text ranges.
  return HostCall(textFrames, &AITextFrameSuite::Function25, s.firstFrameArt, &overflows) == kNoErr && overflows == 0;
}

// The selection part of the search (steps after the collection); false with the text set.
struct Found {
  int32_t total = 0;
  // Starts as the highlight option and turns false for good at the first story that has matches
  // but is not a whole point-text frame. Stories without matches do not change it.
  bool whole = false;
};

// With answered set, text and success already hold the reply and the caller must return at once,
// even if the code is kNoErr. Without it and without an error, the caller goes on to record the
// search.
ASErr Search(FindSuites& suites, const std::vector<AIArtHandle>& frames, const std::u16string& pattern, bool useRegex,
             bool highlight, bool requireWhole, DWORD start, std::string& text, bool& success, Found& found,
             bool& answered) {
  std::vector<StoryMatches> stories;
  CollectStories(suites.textFrames, suites.art, frames, &stories);
  LogValue("find text stories", static_cast<int32_t>(stories.size()));
  LogValue("find text collected ms", Since(start));
  ATE::ITextRanges ranges = ATE::ITextRanges::Empty();
  std::vector<AIArtHandle> wholeFrames;
  found.whole = highlight;
  for (size_t i = 0; i < stories.size(); ++i) {
    StoryMatches& story = stories[i];
    int32_t size = 0;
    std::u16string storyText;
    // A story that cannot be read is passed over with no matches, and the others are still
    // searched.
    try {
      storyText = ReadStoryText(story.story, &size);
    } catch (const ATE::Exception&) {
      LogValue("find text story read failed at", static_cast<int32_t>(i));
      continue;
    }
    if (i == 0) LogValue("find text story0 size", size);
    std::string error;
    // A matching error ends the whole search here, before the selection has been touched.
    if (!CollectMatches(storyText, pattern, useRegex, &story.matches, &error)) {
      text = error;
      answered = true;
      return kNoErr;
    }
    if (i == 0) LogValue("find text story0 matches", static_cast<int32_t>(story.matches.size()));
    if (found.whole && !story.matches.empty()) {
      found.whole = WholePointFrame(suites.textFrames, story, size, storyText.size());
      if (found.whole) wholeFrames.push_back(story.firstFrameArt);
    }
    // Ranges are gathered even while every story so far is whole, because a later story can still
    // turn found.whole false, and then the earlier matches need their ranges too.
    if (highlight)
      for (const TextMatch& m : story.matches) ranges.Add(story.story.GetTextRange(m.start, m.end));
    found.total += static_cast<int32_t>(story.matches.size());
  }
  LogValue("find text matched ms", Since(start));
  // This is a successful reply, not a failure. It comes before the selection changes and, through
  // answered, before the find record does.
  if (requireWhole && !found.whole) {
    text = R"({"type":"success","data":{"supported":false}})";
    success = true;
    answered = true;
    return kNoErr;
  }
  if (highlight && found.total > 0) {
    // Reached only with at least one match, so a search that finds nothing leaves the selection as
    // it was.
    if (ASErr e = HostCall(suites.matching, &AIMatchingArtSuite::DeselectAll)) {
      text = "无法清空查找前选区";
      answered = true;
      return e;
    }
    LogValue("find text cleared ms", Since(start));
    if (found.whole) {
      for (AIArtHandle frame : wholeFrames)
        if (ASErr e = HostCall(suites.art, &AIArtSuite::SetArtUserAttr, frame, kArtSelected | kArtFullySelected,
                               kArtSelected | kArtFullySelected)) {
          text = "无法选择匹配文本框";
          answered = true;
          return e;
        }
      if (ASErr e = HostCall(suites.document, &AIDocumentSuite::SyncDocument)) {
        text = "无法同步匹配文本框选区";
        answered = true;
        return e;
      }
      // Setting the attribute without an error is not taken as proof, so each frame is read back.
      // One that is not fully selected fails with e still kNoErr, which is why the caller needs
      // answered.
      for (AIArtHandle frame : wholeFrames) {
        int32_t attributes = 0;
        const ASErr e = HostCall(suites.art, &AIArtSuite::GetArtUserAttr, frame, kArtFullySelected, &attributes);
        if (e != kNoErr || (attributes & kArtFullySelected) == 0) {
          text = "匹配文本框未能完整选中";
          answered = true;
          return e;
        }
      }
      LogValue("find text selected whole frames", static_cast<int32_t>(wholeFrames.size()));
    } else {
      ranges.Select(true);
    }
  }
  return kNoErr;
}

}  // namespace

// A refused request, such as one without findString, returns kNoErr with its own text and success
// false. A failed suite or frame collection returns the host's code, with the general failure text
// already in place.
ASErr RunFindText(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  success = false;
  text = kFindFailedText;
  const DWORD start = GetTickCount();
  std::string findString;
  if (!ReadRawJsonString(payload, "findString", &findString) || findString.empty()) {
    text = "缺少查找内容 findString";
    return kNoErr;
  }
  bool useRegex = false, highlight = true, requireWhole = false;
  (void)ReadRawJsonBool(payload, "useRegex", &useRegex);
  (void)ReadRawJsonBool(payload, "highlightMatches", &highlight);
  (void)ReadRawJsonBool(payload, "requireWholePointFrames", &requireWhole);

  // Lives until the function returns, so the text engine is still held when the stories and ranges
  // inside Search are destroyed, also when an exception unwinds them.
  FindSuites suites(basic);
  if (ASErr e = suites.Acquire()) return e;
  std::vector<AIArtHandle> frames;
  bool noSelection = false;
  if (ASErr e = CollectSelectedTextFrames(suites.art, suites.matching, suites.memory, &frames, &noSelection)) return e;
  if (noSelection) {
    text = "请先在文档中选择对象";
    return kNoErr;
  }
  const std::u16string pattern = pexa_utf8::Utf8ToUtf16(findString);
  LogValue("find text frames", static_cast<int32_t>(frames.size()));
  Found found;
  bool answered = false;
  try {
    const ASErr e = Search(suites, frames, pattern, useRegex, highlight, requireWhole, start, text, success, found, answered);
    if (answered || e != kNoErr) return e;
  } catch (const ATE::Exception& e) {
    LogValue("find text highlight error", e.error);
    text = "无法选择匹配文本，请检查对象状态后重试";
    return kNoErr;
  }

  // Every field is rewritten, so nothing of the previous search mixes with this one. A search
  // without matches is recorded as valid too, with matchCount 0.
  FindState& state = CurrentFindState();
  state.sessionId.clear();
  (void)ReadRawJsonString(payload, "sessionId", &state.sessionId);
  state.valid = true;
  state.findString = findString;
  state.useRegex = useRegex;
  state.frames = frames;
  state.matchCount = found.total;
  state.document = nullptr;
  (void)HostCall(suites.document, &AIDocumentSuite::GetDocument, &state.document);

  const int32_t elapsed = Since(start);
  LogValue("find text matches", found.total);
  LogValue("find text duration ms", elapsed);
  text = R"({"type":"success","msg":"查找到 )" + std::to_string(found.total) + R"( 处","data":{"count":)" +
         std::to_string(found.total) + R"(,"durationMs":)" + std::to_string(elapsed) + "}}";
  success = true;
  return kNoErr;
}

// An empty input becomes {} and so ends in the reply about the missing findString. What escapes
// RunFindText is logged and answered with the general failure text and kNoErr; both outputs are
// set again because the search may have changed them before it threw.
ASErr HandleFindText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  success = false;
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  try {
    payload = ReadScriptMessageInput(*message, kDefaultJsonMaxBytes);
    if (payload.empty()) payload = "{}";
    return RunFindText(basic, payload, text, success);
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  } catch (...) {
    WriteLogLine("find text unexpected failure");
  }
  success = false;
  text = kFindFailedText;
  return kNoErr;
}

}  // namespace pexa
