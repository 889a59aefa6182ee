/*
 * Answers one JSON request about the selected text frames and turns failures into error replies.
 * HandleTextOperations owns the token and the write status and lends them to a Request, so both
 * are still there for ErrorReply after Run has thrown. Run checks protocol, token, mode, selection
 * and snapshot targets in turn. Edits then go to the plan functions; other requests with items
 * pass through CheckRanges, after which format ranges are applied as one batch and reads and
 * measurements are answered range by range.
 */
#include "text/operations/text_operations.h"

#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/scoped_suite.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "text/frames/text_frame_walk.h"
#include "text/frames/text_frames.h"
#include "text/frames/text_targets.h"
#include "text/operations/text_edit.h"
#include "text/operations/text_format.h"
#include "text/operations/text_measure.h"
#include "text/operations/text_write_status.h"

namespace pexa {

namespace {

constexpr int kTextProtocol = 1;

JsonValue& Put(JsonValue& object, const char* key, JsonValue value) {
  return object.members[key] = std::move(value);
}

void PutProbe(JsonValue& data) {
  Put(data, "read", MakeJsonBool(true));
  Put(data, "measure", MakeJsonBool(true));
  Put(data, "format", MakeJsonBool(true));
  Put(data, "edit", MakeJsonNumber(1));
  Put(data, "maxTargets", MakeJsonNumber(static_cast<double>(kMaxTextTargets)));
  // This limit and the next are the constants CheckRanges enforces, so changing one also changes
  // what is announced.
  Put(data, "maxRanges", MakeJsonNumber(static_cast<double>(kMaxTextRanges)));
  Put(data, "maxCharacters", MakeJsonNumber(static_cast<double>(kMaxTextCharacters)));
  Put(data, "maxSnapshotBytes", MakeJsonNumber(static_cast<double>(kMaxTargetTextBytes)));
}

// The frames as the panel reads them first: text and bounds of each.
JsonValue ReadAll(const AIArtSuite* art, const AITextFrameSuite* textFrames, const std::vector<AIArtHandle>& frames) {
  JsonValue items = MakeJsonArray();
  // The total runs over all frames and is tested as each text is added, so an oversized selection
  // fails before the remaining frames are read.
  size_t bytes = 0;
  for (AIArtHandle frame : frames) {
    std::string text = ReadFrameText(textFrames, frame);
    bytes += text.size();
    RequireOrThrow(bytes <= kMaxReadAllBytes, "Text read exceeds size limit");
    JsonValue item = MakeJsonObject();
    Put(item, "text", MakeJsonString(text));
    Put(item, "bounds", TextBoundsToJson(ReadTextBounds(art, frame)));
    items.items.push_back(std::move(item));
  }
  return items;
}

// One entry per UTF-16 unit of the code point's sub-range, from its effective features.
JsonValue CharacterEntry(const ATE::ICharFeatures& f) {
  // A feature the engine leaves unassigned fails the whole read, so the caller never gets an entry
  // with a gap.
  const std::optional<int32_t> tracking = f.GetTracking();
  RequireOrThrow(tracking.has_value(), "Unresolved tracking");
  const std::optional<double> size = f.GetFontSize();
  RequireOrThrow(size.has_value(), "Unresolved font size");
  const std::optional<double> scale = f.GetHorizontalScale();
  RequireOrThrow(scale.has_value(), "Unresolved horizontal scale");
  const std::optional<double> rotation = f.GetCharacterRotation();
  RequireOrThrow(rotation.has_value(), "Unresolved character rotation");
  JsonValue entry = MakeJsonObject();
  Put(entry, "tracking", MakeJsonNumber(*tracking));
  Put(entry, "size", MakeJsonNumber(*size));
  // The engine's factor goes back to percent, 1.5 becoming 150, the reverse of the division in
  // ParseCharFeaturePatch.
  Put(entry, "horizontalScale", MakeJsonNumber(*scale * 100));
  Put(entry, "rotation", MakeJsonNumber(*rotation));
  return entry;
}

JsonValue ReadCharacters(const AITextFrameSuite* textFrames, const TextTarget& target, int32_t start, int32_t end) {
  JsonValue characters = MakeJsonArray();
  for (int32_t i = start; i < end;) {
    const int32_t j = NextUtf16Index(target.text, i);
    JsonValue entry = CharacterEntry(GetFrameSubRange(textFrames, target.art, i, j).GetUniqueCharFeatures());
    // A surrogate pair is read once and entered twice, so the array has end - start entries and
    // can be indexed by UTF-16 offset from start. A letter followed by a surrogate pair, 0 to 3,
    // gives 1 + 2 = 3 entries.
    for (int32_t k = i; k < j; ++k) characters.items.push_back(entry);
    i = j;
  }
  return characters;
}

// A range that passed CheckRanges. The pointer leads to the JSON it came from, which must outlive
// it: MeasureTextRange reads the metric and indents from there.
struct CheckedRange {
  const JsonValue* object = nullptr;
  int32_t start = 0;
  int32_t end = 0;
};

// Serves one request: CheckRanges appends to batch_ and nothing empties it, so an object must not
// be run twice.
class Request {
 public:
  Request(SPBasicSuite* basic, std::string& token, TextWriteStatus& status)
      : basic_(basic), token_(token), status_(status) {}

  JsonValue Run(const AIScriptMessage* message) {
    RequireOrThrow(message != nullptr, "Missing text request");
    std::optional<std::string> input = HostString::ReadUtf8(message->input, kTextOpsJsonMaxBytes);
    RequireOrThrow(input.has_value(), "Text request exceeds size limit");
    // Strings are bounded by this protocol's own limits (snapshots, edits), not the reader's.
    const JsonValue request =
        JsonParser(*input, JsonLimits{kTextOpsJsonMaxBytes, kDefaultJsonMaxValues, kTextOpsJsonMaxBytes}).Parse();
    RequireOnlyKeys(request, "protocol|probe|mode|token|items");
    RequireOrThrow(HasMember(request, "protocol") && RequireMember(request, "protocol").kind == JsonKind::kNumber &&
                       RequireMember(request, "protocol").number == kTextProtocol,
                   "Unsupported text protocol");

    // Declared before any wrapper, so that the wrappers go first.
    ScopedArtSuite artSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19);
    ScopedSuite textFrameSuite(basic_, kAITextFrameSuite, kAITextFrameSuiteVersion);
    TextIterationSuites engine(basic_);
    art_ = artSuite.As<AIArtSuite>();
    textFrames_ = textFrameSuite.As<AITextFrameSuite>();

    JsonValue data = MakeJsonObject();
    Put(data, "protocol", MakeJsonNumber(kTextProtocol));
    // A probe ends here, so it needs no token, mode or selection, though the suites above are
    // taken for it too.
    if (OptionalBool(request, "probe", false)) {
      PutProbe(data);
      return data;
    }
    std::string token = AsJsonString(RequireMember(request, "token"));
    RequireOrThrow(!token.empty() && token.size() <= kMaxTextTokenBytes, "Invalid text request token");
    // Stored only once it has passed. A failure before this point is answered with an empty token,
    // a later one with the caller's own.
    token_ = std::move(token);
    Put(data, "token", MakeJsonString(token_));
    mode_ = AsJsonString(RequireMember(request, "mode"));
    RequireOrThrow(mode_ == "read" || mode_ == "measure" || mode_ == "format" || mode_ == "editCheck" ||
                       mode_ == "edit",
                   "Invalid text operation");

    ScopedSuite matching(basic_, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion);
    ScopedSuite memory(basic_, kAIMdMemorySuite, kAIMdMemorySuiteVersion);
    std::vector<AIArtHandle> frames;
    ThrowIfSdkError(CollectSelectedTextFrames(art_, matching.As<AIMatchingArtSuite>(), memory.As<AIMdMemorySuite>(),
                                              &frames),
                    "Collect selected text");
    RequireOrThrow(!frames.empty() && frames.size() <= kMaxSelectedTextFrames, "Select at most 500 text frames");

    // The plain read covers the whole selection and has its own byte limit. With items, a read
    // goes through the snapshot targets and returns features per character instead.
    if (mode_ == "read" && !HasMember(request, "items")) {
      Put(data, "items", ReadAll(art_, textFrames_, frames));
      return data;
    }
    const std::vector<TextTarget> targets =
        CaptureTextTargets(art_, textFrames_, frames, RequireMember(request, "items"));

    // Edits skip CheckRanges; BuildTextEditPlans validates them. Both modes run the same checks up
    // to the write, so editCheck refuses what edit would refuse there.
    if (mode_ == "editCheck" || mode_ == "edit") {
      CheckEditedTextLayers(basic_, art_, targets);
      std::vector<TextEditPlan> plans = BuildTextEditPlans(targets);
      ScopedDocumentSuite document(basic_, kAIDocumentSuite, kAIDocumentSuiteVersion);
      if (mode_ == "edit") {
        const int32_t applied =
            ApplyTextEditPlans(art_, document.As<AIDocumentSuite>(), textFrames_, plans, status_);
        Put(data, "applied", MakeJsonNumber(applied));
      } else {
        Put(data, "ready", MakeJsonBool(true));
      }
      Put(data, "items", MakeJsonArray());
      return data;
    }

    std::vector<std::vector<CheckedRange>> ranges = CheckRanges(targets);
    if (mode_ == "format") {
      // CheckRanges lets empty range arrays through, so the batch can be empty here, while
      // ApplyTextFormatBatch expects at least one item.
      RequireOrThrow(!batch_.empty(), "Empty text format batch");
      ScopedDocumentSuite document(basic_, kAIDocumentSuite, kAIDocumentSuiteVersion);
      Put(data, "applied", MakeJsonNumber(ApplyTextFormatBatch(document.As<AIDocumentSuite>(), textFrames_, batch_, status_)));
      return data;
    }
    JsonValue items = MakeJsonArray();
    for (size_t t = 0; t < targets.size(); ++t) {
      JsonValue answered = MakeJsonArray();
      // The answers carry no offsets; the caller has to match them by position, targets first and
      // then ranges.
      for (const CheckedRange& r : ranges[t]) {
        JsonValue one = MakeJsonObject();
        if (mode_ == "measure")
          Put(one, "bounds",
              TextBoundsToJson(MeasureTextRange(art_, textFrames_, targets[t].art, *r.object, r.start, r.end)));
        else
          Put(one, "characters", ReadCharacters(textFrames_, targets[t], r.start, r.end));
        answered.items.push_back(std::move(one));
      }
      JsonValue item = MakeJsonObject();
      Put(item, "ranges", std::move(answered));
      items.items.push_back(std::move(item));
    }
    Put(data, "items", std::move(items));
    return data;
  }

 private:
  // Every range of every target checked before any work; the format batch gathered.
  std::vector<std::vector<CheckedRange>> CheckRanges(const std::vector<TextTarget>& targets) {
    std::vector<std::vector<CheckedRange>> out;
    // Both totals run over all targets, so the limits hold for the request and not for one frame.
    // Characters are UTF-16 units, and measured ranges are not counted towards them.
    size_t rangeCount = 0;
    int64_t characters = 0;
    const char* allowed = mode_ == "read"      ? "start|end"
                          : mode_ == "measure" ? "start|end|metric|singleLine|leftIndent|firstLineIndent"
                                               : "start|end|set";
    for (const TextTarget& target : targets) {
      const JsonValue& ranges = RequireMember(*target.item, "ranges");
      RequireOrThrow(ranges.kind == JsonKind::kArray, "Expected text ranges");
      rangeCount += ranges.items.size();
      RequireOrThrow(rangeCount <= kMaxTextRanges, "Too many text ranges");
      std::vector<bool> formatted(static_cast<size_t>(target.length), false);
      std::vector<CheckedRange> checked;
      for (const JsonValue& range : ranges.items) {
        RequireOnlyKeys(range, allowed);
        const int32_t start = ReadTextIntegerField(range, "start", 0, target.length);
        const int32_t end = ReadTextIntegerField(range, "end", 0, target.length);
        RequireOrThrow(start < end, "Empty/reversed text range");
        RequireOrThrow(IsUtf16Boundary(target.text, start) && IsUtf16Boundary(target.text, end),
                       "Text range splits a UTF-16 character");
        if (mode_ == "format") {
          characters += end - start;
          RequireOrThrow(characters <= kMaxTextCharacters, "Too many formatted characters");
          // Marks each unit and refuses one already marked. After 0 to 4, a range 4 to 6 passes
          // and 2 to 6 fails at 2. With overlaps a later write could replace an earlier value, and
          // the read-back of the earlier range would then fail.
          for (int32_t i = start; i < end; ++i) {
            RequireOrThrow(!formatted[static_cast<size_t>(i)], "Overlapping text format ranges");
            formatted[static_cast<size_t>(i)] = true;
          }
          // The item keeps a pointer to the target's text, so the targets must stay alive and in
          // place until the batch has been applied; Run holds them in a const local.
          batch_.push_back({target.art, start, end, ParseCharFeaturePatch(RequireMember(range, "set")), &target.text});
        } else if (mode_ == "measure") {
          const std::string metric = OptionalString(range, "metric", "ink");
          // MeasureCopy only tells lastGlyph apart and treats the rest as ink, so other names have
          // to be stopped here.
          RequireOrThrow(metric == "ink" || metric == "lastGlyph", "Invalid ink metric");
          // Read for the checks alone; MeasureCopy reads the values again. A bad indent in the
          // last range thus fails before the first copy is made.
          for (const char* indent : {"leftIndent", "firstLineIndent"})
            if (HasMember(range, indent)) (void)ReadTextNumberField(range, indent, -kMaxTextIndent, kMaxTextIndent);
          if (HasMember(range, "singleLine")) (void)AsJsonBool(RequireMember(range, "singleLine"));
        } else {
          characters += end - start;
          RequireOrThrow(characters <= kMaxTextCharacters, "Too many read characters");
        }
        checked.push_back({&range, start, end});
      }
      out.push_back(std::move(checked));
    }
    return out;
  }

  SPBasicSuite* basic_;
  // This and the status are references to the caller's variables, which keep what was recorded
  // when Run throws and this object is gone.
  std::string& token_;
  TextWriteStatus& status_;
  std::string mode_;
  const AIArtSuite* art_ = nullptr;
  const AITextFrameSuite* textFrames_ = nullptr;
  std::vector<TextFormatItem> batch_;
};

JsonValue ErrorReply(const std::string& msg, const std::string& token, const TextWriteStatus& status) {
  JsonValue data = MakeJsonObject();
  Put(data, "protocol", MakeJsonNumber(kTextProtocol));
  Put(data, "token", MakeJsonString(token));
  Put(data, "writeAttempted", MakeJsonBool(status.writeAttempted));
  Put(data, "rolledBack", MakeJsonBool(status.rolledBack));
  Put(data, "cleanupFailed", MakeJsonBool(status.cleanupFailed));
  JsonValue reply = MakeJsonObject();
  Put(reply, "type", MakeJsonString("error"));
  Put(reply, "msg", MakeJsonString(msg));
  Put(reply, "data", std::move(data));
  return reply;
}

}  // namespace

ASErr HandleTextOperations(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  success = false;
  std::string token;
  TextWriteStatus status;
  std::string msg;
  try {
    JsonValue reply = MakeJsonObject();
    Put(reply, "type", MakeJsonString("success"));
    Put(reply, "data", Request(basic, token, status).Run(message));
    text = SerializeJson(reply);
    // Set after serializing, so a failure there still becomes an error reply, whose writeAttempted
    // flag then tells of a format that was already applied.
    success = true;
    return 0;
  } catch (const ATE::Exception& e) {
    // The engine's code goes to the log only; the caller gets a fixed text.
    LogValue("Text Operations ATE error", e.error);
    msg = "Native text engine failed";
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
    msg = e.what();
  } catch (...) {
    WriteLogLine("Text Operations unexpected failure");
    msg = "Native text operation failed";
  }
  try {
    text = SerializeJson(ErrorReply(msg, token, status));
  } catch (...) {
    // A literal avoids building JSON, the step that has just failed. It has no data member, so
    // neither the token nor the write flags reach the caller.
    text = R"({"msg":"Native text operation failed","type":"error"})";
  }
  return 0;
}

}  // namespace pexa
