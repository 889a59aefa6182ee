/*
 * Rewrites the matches of the recorded search in two phases, so that problems found while
 * preparing stop the request before any text changes. Replace::Run checks the find record and the
 * payload, acquires the suites and calls Write. Write checks the stored frames, searches their
 * stories again, makes each replacement text in match order, then sorts the targets into a safe
 * writing order and applies them. The stage, suite version and error codes are kept in members
 * along the way, and the destructor logs them if the request did not succeed.
 */
#include "text/search/replace_text.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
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
#include "sdk/suites/ai_artboard.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/search/artboard_list.h"
#include "text/search/find_state.h"
#include "text/search/replacement_text.h"
#include "text/search/search_holds.h"
#include "text/search/story_matches.h"
#include "text/services.h"

namespace pexa {

namespace {

// Same scheme as the search's suites: the destructor gives back in the reverse of the order in
// Acquire, so a suite added to one must be added at the mirrored place in the other.
class ReplaceSuites {
 public:
  explicit ReplaceSuites(const SPBasicSuite* basic) : holds_(basic) {}
  ~ReplaceSuites() {
    const SPBasicSuite* basic = holds_.Basic();
    holds_.ReleaseEngine();
    ReleaseSuite(basic, kAIArtboardSuite, kAIArtboardSuiteVersion, &artboards);
    holds_.ReleaseDocument();
    ReleaseSuite(basic, kAITextFrameSuite, kAITextFrameSuiteVersion, &textFrames);
    holds_.ReleaseArt();
  }
  ReplaceSuites(const ReplaceSuites&) = delete;
  ReplaceSuites& operator=(const ReplaceSuites&) = delete;

  // Each stage named before its acquisition, for the failure line.
  ASErr Acquire(std::string& stage, int32_t& version) {
    const SPBasicSuite* basic = holds_.Basic();
    // The number is only for the failure line; the version requested is the constant used in the
    // acquisition. If that constant changes, this number must be changed by hand.
    stage = "acquire AIArtSuite", version = 19;
    if (ASErr e = holds_.AcquireArt(&art)) return e;
    stage = "acquire AITextFrameSuite", version = 4;
    if (ASErr e = AcquireSuite(basic, kAITextFrameSuite, kAITextFrameSuiteVersion, &textFrames)) return e;
    stage = "acquire AIDocumentSuite", version = 16;
    if (ASErr e = holds_.AcquireDocument(&document)) return e;
    stage = "acquire AIArtboardSuite", version = 3;
    if (ASErr e = AcquireSuite(basic, kAIArtboardSuite, kAIArtboardSuiteVersion, &artboards)) return e;
    stage = "acquire ATE suites", version = 0;
    return holds_.AcquireEngine();
  }

  const AIArtSuite* art = nullptr;
  const AITextFrameSuite* textFrames = nullptr;
  const AIDocumentSuite* document = nullptr;
  const AIArtboardSuite* artboards = nullptr;

 private:
  SearchHolds holds_;
};

// One match to rewrite: start and end are offsets in its story as read before any write.
// storyIndex is a position in the stories vector of Write, which must not be reordered once
// targets exist.
struct ReplaceTarget {
  int64_t storyIndex = 0;
  int32_t start = 0;
  int32_t end = 0;
  std::u16string replacement;
};

// Within a story the later match goes first, so a change of length never moves a match still to be
// written. With matches at 2..5 and 10..13 and a replacement of 5 characters, writing 2..5 first
// would push the second to 12..15.
bool WritesBefore(const ReplaceTarget& a, const ReplaceTarget& b) {
  if (a.storyIndex != b.storyIndex) return a.storyIndex < b.storyIndex;
  return a.start > b.start;
}

// An artboard whose position cannot be read is left out, so an index in out need not be the
// artboard's index. On an error return out is empty.
ASErr CollectArtboardRects(const AIArtboardSuite* suite, std::vector<ArtboardRect>* out) {
  out->clear();
  ai::ArtboardList list(suite);
  if (!list.IsValid()) return kBadParameterCode;
  int32_t count = 0;
  if (ASErr e = list.GetCount(&count)) return e;
  for (int32_t i = 0; i < count; ++i) {
    AIRealRect r{};
    if (list.GetPosition(i, &r) == kNoErr) out->push_back({r.left, r.top, r.right, r.bottom});
  }
  return kNoErr;
}

int32_t Since(DWORD start) { return static_cast<int32_t>(GetTickCount() - start); }

// Sums over all targets of one request. The tick counter moves in steps of several milliseconds,
// so a single short write often adds 0 and only the totals tell something.
struct Timings {
  int32_t rangeMs = 0, removeMs = 0, insertMs = 0, releaseMs = 0, suspendMs = 0, resumeMs = 0;
  void Log() const {
    std::ostringstream line;
    line << "replace text write timings: rangeMs=" << rangeMs << " removeMs=" << removeMs << " insertMs=" << insertMs
         << " releaseMs=" << releaseMs << " suspendMs=" << suspendMs << " resumeMs=" << resumeMs;
    WriteLogLine(line.str().c_str());
  }
};

// Made for one request and holding references to the caller's payload, text and success, which
// must outlive it. success_ turns true only at the very end of Write, so every earlier way out is
// logged as a failure.
class Replace {
 public:
  Replace(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success)
      : basic_(basic), payload_(payload), text_(text), success_(success) {}

  // The cheap checks come first: without a usable find record or payload no suite is acquired.
  // stage_ is set before each step so that the failure line names the one that stopped.
  ASErr Run() {
    success_ = false;
    text_ = "替换失败";
    start_ = GetTickCount();
    FindState& state = CurrentFindState();
    LogValue("replace text find state valid", state.valid ? 1 : 0);
    LogValue("replace text stored frames", static_cast<int32_t>(state.frames.size()));
    if (!state.valid || state.frames.empty()) return Say("请先执行查找");
    std::string session;
    // Compared only when the request names a session; a request without one accepts whatever
    // search is recorded.
    if (ReadRawJsonString(payload_, "sessionId", &session) && !session.empty() && session != state.sessionId)
      return Say("原生查找记录已变化，请使用兼容替换或重新查找");
    stage_ = "parse mode";
    if (!ReadRawJsonString(payload_, "mode", &mode_) || mode_.empty()) return Say("缺少替换模式 mode");
    stage_ = "parse replacement payload";
    // An empty replaceString is accepted here and deletes the matches, whereas an empty list is
    // refused in the other two modes.
    if (mode_ == "simple") {
      if (!ReadRawJsonString(payload_, "replaceString", &replaceString_)) return Say("缺少替换内容 replaceString");
    } else if (mode_ == "cycle") {
      if (!ReadRawJsonStringArray(payload_, "replaceArr", &replaceArr_) || replaceArr_.empty())
        return Say("缺少替换数据 replaceArr");
    } else if (mode_ == "sequence") {
      if (!ParseReplaceList(payload_, &replaceList_)) return Say("缺少替换数据 replaceList");
    } else {
      return Say("未知替换模式");
    }
    ReplaceSuites suites(basic_);
    // The host's code goes back to the caller, and text_ keeps the general failure text set at the
    // start.
    if (ASErr e = suites.Acquire(stage_, suiteVersion_)) return Fail(e);
    try {
      return Write(suites, state);
    } catch (const ATE::Exception& e) {
      ateError_ = e.error;
      return Say("文本替换初始化失败，请查看日志");
    } catch (...) {
      return Say("文本替换出现异常，请查看日志");
    }
  }

  // Destructors are noexcept by default, so an exception leaving this one would end the process;
  // hence the catch around the formatting and logging.
  ~Replace() {
    if (success_) return;
    try {
      std::ostringstream line;
      line << "replace text failed: stage=" << stage_ << " suiteVersion=" << suiteVersion_ << " error=" << code_
           << " ateError=" << ateError_ << " message=" << text_;
      WriteLogLine(line.str().c_str());
    } catch (...) {
      // A lost diagnostic line is not worth another failure.
    }
  }

 private:
  // Ends the request with a message for the user and kNoErr: the failure shows in success_, not in
  // the code.
  ASErr Say(const char* text) {
    text_ = text;
    return kNoErr;
  }
  // Keeps the code for the failure line before passing it on.
  ASErr Fail(ASErr code) {
    code_ = code;
    return code;
  }

  ASErr Write(ReplaceSuites& suites, FindState& state) {
    stage_ = "validate stored frames", suiteVersion_ = 0;
    // A search of another document, or a frame that is gone: its handles must not reach the host.
    AIDocumentHandle current = nullptr;
    (void)HostCall(suites.document, &AIDocumentSuite::GetDocument, &current);
    // The document is compared first, so with another document current the && stops before a
    // stored handle is passed on. The comparison sits inside the loop, which runs at least once
    // because Run has refused an empty frame list.
    for (size_t i = 0; i < state.frames.size(); ++i) {
      int16_t type = 0;
      const bool valid = current == state.document && HostCall(suites.art, &AIArtSuite::ValidArt, state.frames[i], ASBoolean(0)) &&
                         HostCall(suites.art, &AIArtSuite::GetArtType, state.frames[i], &type) == kNoErr &&
                         type == kAITextFrameArt;
      if (!valid) {
        LogValue("replace text invalid frame index", static_cast<int32_t>(i));
        ResetFindState();
        return Say("文档已变化，请重新查找");
      }
    }
    // In simple mode all matches get the same text, so their order does not matter. The other
    // modes number the matches and need the reading order.
    const bool ordered = mode_ != "simple";
    std::vector<ArtboardRect> boards;
    if (ordered) {
      stage_ = "collect artboards";
      // Not fatal: the stories are then sorted without artboard bounds.
      if (ASErr e = CollectArtboardRects(suites.artboards, &boards))
        LogValue("replace text artboard bounds unavailable", e);
    }
    stage_ = "collect stories";
    std::vector<StoryMatches> stories;
    CollectStories(suites.textFrames, suites.art, state.frames, &stories, ordered ? &boards : nullptr);
    LogValue("replace text stories", static_cast<int32_t>(stories.size()));
    // Must come before the targets are made, since both storyIndex and the match number follow
    // this order.
    if (ordered) SortStoriesByReadingOrder(stories);

    stage_ = "search stored scope";
    const std::u16string pattern = pexa_utf8::Utf8ToUtf16(state.findString);
    std::vector<ReplaceTarget> targets;
    int32_t n = 0;
    for (size_t i = 0; i < stories.size(); ++i) {
      std::u16string storyText;
      // Find Text skips an unreadable story, but here it ends the request while nothing has been
      // written yet; skipping it would also shift the numbers of all later matches.
      try {
        storyText = ReadStoryText(stories[i].story);
      } catch (const ATE::Exception& e) {
        ateError_ = e.error;
        LogValue("replace text story read failed at", static_cast<int32_t>(i));
        return Say("读取查找范围失败，请重新查找");
      }
      std::string error;
      if (!CollectMatches(storyText, pattern, state.useRegex, &stories[i].matches, &error)) {
        text_ = error;
        return kNoErr;
      }
      // n runs on across stories. If the first story has 3 matches, the second starts at n = 3,
      // which in a cycle of 2 texts takes the text at index 1.
      for (const TextMatch& m : stories[i].matches)
        targets.push_back({static_cast<int64_t>(i), m.start, m.end, MakeReplacement(mode_, replaceString_, replaceArr_, replaceList_, n++)});
    }
    if (targets.empty()) return Say("未找到可替换的匹配（文本内容可能已变化）");
    // The replacement texts are already fixed, so this changes the order of writing but not which
    // match gets which text.
    std::stable_sort(targets.begin(), targets.end(), WritesBefore);
    LogValue("replace text prepared ms", Since(start_));

    // Text selected as text would be rewritten under the selection: deselect it first. Failing
    // that, the writes go on.
    stage_ = "clear text selection";
    try {
      ATETextRangesRef selected = nullptr;
      if (HostCall(suites.document, &AIDocumentSuite::GetTextSelection, &selected) == kNoErr && selected != nullptr)
        ATE::ITextRanges(selected).DeSelect();
    } catch (const ATE::Exception&) {
    }
    LogValue("replace text targets", static_cast<int32_t>(targets.size()));
    LogValue("replace text cleared ms", Since(start_));

    stage_ = "write targets";
    Timings t;
    DWORD at = GetTickCount();
    // Writing goes on even if the suspension fails. The flag makes sure that the resume after the
    // loop is called only for a suspension that succeeded.
    const bool suspended = HostCall(suites.document, &AIDocumentSuite::SuspendTextReflow) == kNoErr;
    t.suspendMs += Since(at);
    WriteLogLine(suspended ? "replace text reflow suspended" : "replace text suspend reflow failed");
    int32_t validCount = 0;
    std::optional<ATEErr> firstError;
    for (size_t k = 0; k < targets.size(); ++k) {
      const ReplaceTarget& target = targets[k];
      try {
        at = GetTickCount();
        ATE::ITextRange range = stories[static_cast<size_t>(target.storyIndex)].story.GetTextRange(target.start, target.end);
        t.rangeMs += Since(at);
        at = GetTickCount();
        range.Remove();
        t.removeMs += Since(at);
        at = GetTickCount();
        // The range is empty after Remove, so the new text goes in where the match was. For an
        // empty replacement the removal is the whole job.
        if (!target.replacement.empty()) range.InsertAfter(target.replacement);
        t.insertMs += Since(at);
        at = GetTickCount();
        range.Reset();
        t.releaseMs += Since(at);
        // Counted only after every step for this target has passed; a progress line is logged at
        // 200, 400 and so on.
        if (++validCount % 200 == 0) LogValue("replace text progress", validCount);
      } catch (const ATE::Exception& e) {
        ateError_ = e.error;
        // Keeps the first error for the summary, while ateError_ holds the latest. The loop goes
        // on, because the targets left in this story lie before the failed one and their offsets
        // still hold.
        if (!firstError) firstError = e.error;
        LogValue("replace text item failed at", static_cast<int32_t>(k));
      } catch (...) {
        WriteLogLine("replace text loop unexpected exception");
        // An exception of unknown type ends the loop, but the writes already done still count
        // below.
        break;
      }
    }
    if (suspended) {
      at = GetTickCount();
      (void)HostCall(suites.document, &AIDocumentSuite::ResumeTextReflow);
      t.resumeMs += Since(at);
    }
    WriteLogLine("replace text reflow resumed");
    const int32_t count = static_cast<int32_t>(targets.size());
    // Only a request without a single completed write is a failure. With 10 targets of which 2
    // failed, the reply is a success with count 10 and validCount 8.
    if (validCount == 0) {
      if (firstError) LogValue("replace text first ATE error code", *firstError);
      WriteLogLine("replace text all writes failed, signal error for JSX fallback");
      t.Log();
      return Say("文本引擎写入失败，请检查兼容替换结果");
    }
    t.Log();
    const int32_t elapsed = Since(start_);
    LogValue("replace text count", count);
    LogValue("replace text valid", validCount);
    LogValue("replace text duration ms", elapsed);
    text_ = R"({"type":"success","msg":"共替换 )" + std::to_string(count) + " 处，" + std::to_string(validCount) +
            R"( 处有效替换","data":{"count":)" + std::to_string(count) + R"(,"validCount":)" +
            std::to_string(validCount) + R"(,"durationMs":)" + std::to_string(elapsed) + "}}";
    // The find record is left as it is, so another Replace Text can search the same frames again
    // in their new text.
    success_ = true;
    return kNoErr;
  }

  SPBasicSuite* basic_;
  const std::string& payload_;
  std::string& text_;
  bool& success_;
  DWORD start_ = 0;
  // The initial value names the checks Run makes before it first sets a stage.
  std::string stage_ = "validate find state";
  int32_t suiteVersion_ = 0;
  int32_t ateError_ = 0;
  ASErr code_ = kNoErr;
  std::string mode_, replaceString_;
  std::vector<std::string> replaceArr_;
  std::vector<ReplaceListItem> replaceList_;
};

}  // namespace

// The temporary is destroyed at the end of this statement, so the failure line is logged while
// text and success still exist.
ASErr RunReplaceText(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  return Replace(basic, payload, text, success).Run();
}

// Catches what Run's own try does not cover, such as a failure while reading the message or
// parsing the payload, and answers it with the general text and kNoErr.
ASErr HandleReplaceText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  success = false;
  if (message == nullptr) return kBadParameterCode;
  try {
    std::string payload = ReadScriptMessageInput(*message, kDefaultJsonMaxBytes);
    if (payload.empty()) payload = "{}";
    return RunReplaceText(basic, payload, text, success);
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  } catch (...) {
    WriteLogLine("replace text unexpected failure");
  }
  success = false;
  text = "替换失败";
  return kNoErr;
}

}  // namespace pexa
