/*
 * Runs one trapping request over the selected artwork and turns its outcome into a reply text, a
 * success flag and a host code. HandleTrapSelector reads the payload and starts the time limit,
 * RunTrapSelector keeps standard exceptions from the host, and Run does the work: options, suites,
 * selection, candidates, then strokes. The trap layer has to be current before the first stroke is
 * written. TrapStrokeWriter remembers the new paths and TrapLayerScope the layer state, so that a
 * failed run can undo both.
 */
#include "prepress/legacy/trap_selector.h"

#include <exception>

#include "artwork/art/path_style.h"
#include "artwork/selection/top_level_selection.h"
#include "core/dispatch/older_payload.h"
#include "core/dispatch/script_message_input.h"
#include "core/json/json_parser.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_holder.h"
#include "prepress/legacy/legacy_layers.h"
#include "prepress/legacy/legacy_numbers.h"
#include "prepress/legacy/trap_selector_bounds.h"
#include "prepress/legacy/trap_selector_vector.h"
#include "prepress/services.h"

namespace pexa {
namespace {

constexpr char kUnableText[] = "Unable to trap";
constexpr char kNoSelectionText[] = "Please select objects to trap";
constexpr char kNoCandidateText[] = "Need at least one filled object to trap";
constexpr char kLockedLayerText[] = "Please unlock the PexaTrap layer";

// The seven suites of a run, given back in reverse order of acquisition.
class TrapSelectorSuiteSet {
 public:
  // Stops at the first suite that fails and returns its code. Suites already held are released
  // when the set is destroyed, so the caller needs no cleanup after a failure.
  ASErr Acquire(SPBasicSuite* basic) {
    ASErr code = AcquireHeldSuite(basic, kAIArtSuite, kAIArtSuiteVersion19, &art_);
    if (code == kNoErr) code = AcquireHeldSuite(basic, kAIPathSuite, kAIPathSuiteVersion12, &path_);
    if (code == kNoErr) code = AcquireHeldSuite(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, &style_);
    if (code == kNoErr) code = AcquireHeldSuite(basic, kAICustomColorSuite, kAICustomColorSuiteVersion, &custom_);
    if (code == kNoErr) code = AcquireHeldSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matching_);
    if (code == kNoErr) code = AcquireHeldSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &memory_);
    if (code == kNoErr) code = AcquireHeldSuite(basic, kAILayerSuite, kAILayerSuiteVersion, &layer_);
    return code;
  }
  // These are plain pointers and must not outlive the set. Run declares the set before the writer
  // and the layer scope, so both are destroyed while the suites are still held.
  TrapSelectorSuites Tables() const {
    return {art_.As<AIArtSuite>(),           path_.As<AIPathSuite>(),         style_.As<AIPathStyleSuite>(),
            custom_.As<AICustomColorSuite>(), matching_.As<AIMatchingArtSuite>(), memory_.As<AIMdMemorySuite>(),
            layer_.As<AILayerSuite>()};
  }

 private:
  // Members are destroyed last to first: Layer first, Art last.
  ArtSuiteHolder art_;
  PathSuiteHolder path_;
  PathStyleSuiteHolder style_;
  SuiteHolder custom_;
  SuiteHolder matching_;
  SuiteHolder memory_;
  SuiteHolder layer_;
};

const char* Bool(bool b) { return b ? "true" : "false"; }

// The JSON is joined without escaping, which works because the inserted values are numbers and the
// words true and false. A text value added here would have to be escaped first.
std::string VectorReply(int32_t trapped, size_t candidates, size_t text, size_t images, const TrapSelectorOptions& o) {
  return std::string(R"({"type":"success","msg":"ok","data":{"algorithm":"vector","trapped":)") +
         std::to_string(trapped) + R"(,"candidates":)" + std::to_string(candidates) + R"(,"textObjects":)" +
         std::to_string(text) + R"(,"images":)" + std::to_string(images) + R"(,"distancePt":)" +
         FormatSixDigits(o.distancePt) + R"(,"reverse":)" + Bool(o.reverse) + "}}";
}

// The edge counts add up: edgesConsidered is the sum of edgesTrapped and the two skipped counts,
// because WriteBoundsTraps puts an edge into exactly one of the three.
std::string BoundsReply(int32_t trapped, size_t candidates, const TrapSelectorOptions& o, const TrapBoundsCounts& c) {
  return std::string(R"({"type":"success","msg":"ok","data":{"algorithm":"bounds","trapped":)") +
         std::to_string(trapped) + R"(,"candidates":)" + std::to_string(candidates) + R"(,"distancePt":)" +
         FormatSixDigits(o.distancePt) + R"(,"position":)" + std::to_string(o.position) + R"(,"reverse":)" +
         Bool(o.reverse) + R"(,"edgesConsidered":)" + std::to_string(c.edgesConsidered) + R"(,"edgesTrapped":)" +
         std::to_string(c.edgesTrapped) + R"(,"edgesSkippedSame":)" + std::to_string(c.edgesSkippedSame) +
         R"(,"edgesSkippedPaper":)" + std::to_string(c.edgesSkippedPaper) + R"(,"reversedPairs":)" +
         std::to_string(c.reversedPairs) + R"(,"closedGaps":)" + std::to_string(c.closedGaps) + "}}";
}

// The trap layer of one run: made current while the algorithm writes, the former current layer
// put back when it goes, and a layer this run made deleted again unless the run kept it.
class TrapLayerScope {
 public:
  explicit TrapLayerScope(const AILayerSuite* layers) : layers_(layers) {}
  // The former layer is put back before the new one is deleted, so the deletion does not hit the
  // layer that is current.
  ~TrapLayerScope() {
    // Nothing is left to report to while unwinding: each step is tried once.
    if (switched_ && former_ != nullptr) (void)HostCall(layers_, &AILayerSuite::SetCurrentLayer, former_);
    if (created_ && !kept_) (void)HostCall(layers_, &AILayerSuite::DeleteLayer, layer_);
  }
  TrapLayerScope(const TrapLayerScope&) = delete;
  TrapLayerScope& operator=(const TrapLayerScope&) = delete;

  // Finds or makes the layer; a locked one is refused (false with code 0).
  ASErr Open(bool* locked) {
    *locked = false;
    const ASErr code = FindOrCreateTrapLayer(layers_, &layer_, &created_);
    if (code != kNoErr) return code;
    ASBoolean editable = 1;
    // A failed query leaves the layer counted as editable; the run then goes on and meets any
    // refusal when it writes.
    if (HostCall(layers_, &AILayerSuite::GetLayerEditable, layer_, &editable) == kNoErr && editable == 0) *locked = true;
    return kNoErr;
  }
  ASErr MakeCurrent() {
    // Without a known former layer there is nothing to put back, and the null tells the destructor
    // to leave the current layer alone.
    if (HostCall(layers_, &AILayerSuite::GetCurrentLayer, &former_) != kNoErr) former_ = nullptr;
    const ASErr code = HostCall(layers_, &AILayerSuite::SetCurrentLayer, layer_);
    switched_ = code == kNoErr;
    return code;
  }
  // Cancels the deletion alone; the former current layer is still put back when the scope ends.
  void Keep() { kept_ = true; }

 private:
  const AILayerSuite* layers_;
  AILayerHandle layer_ = nullptr;
  AILayerHandle former_ = nullptr;
  bool created_ = false;
  bool switched_ = false;
  bool kept_ = false;
};

// What ended a run early: a message with code 0, or a host code.
struct TrapStop {
  ASErr code = kNoErr;
  // A finished run also returns code 0 with this default text. RunTrapSelector tells the two apart
  // by the reply, which a stopped run leaves empty.
  const char* text = kUnableText;
};

TrapStop Run(SPBasicSuite* basic, const std::string& payload, const TrapDeadline* deadline, std::string& reply) {
  const TrapSelectorOptions options = ReadTrapSelectorOptions(payload);
  TrapSelectorSuiteSet held;
  if (const ASErr code = held.Acquire(basic); code != kNoErr) return {code};
  const TrapSelectorSuites suites = held.Tables();

  std::vector<AIArtHandle> selection;
  if (const ASErr code = CollectSelectedTopLevelArt(suites.art, suites.matching, suites.memory, &selection))
    return {code};
  if (selection.empty()) return {kNoErr, kNoSelectionText};
  std::vector<TrapCandidate> candidates;
  std::vector<AIArtHandle> textFrames, images;
  // The three lists grow across the whole selection, so their order follows it. That order matters
  // later: of two equally dense candidates, the earlier one is treated as the lighter.
  for (AIArtHandle art : selection)
    if (const ASErr code = CollectTrapCandidates(suites, art, candidates, textFrames, images)) return {code};
  if (candidates.empty()) return {kNoErr, kNoCandidateText};

  // Writer and scope stand outside the try block so that the handlers can reach the writer. On a
  // failure TakeBack removes the strokes first, and the scope then restores the layers on return.
  TrapStrokeWriter writer(suites, deadline);
  TrapLayerScope layer(suites.layer);
  try {
    const bool vector = options.rasterPpi > 0;
    TrapBoundsMarks marks;
    TrapBoundsCounts counts;
    // Pairing needs no layer, so it comes before Open: a timeout here ends the run before a trap
    // layer has been made.
    if (!vector) marks = MarkBoundsTraps(candidates, options, counts, deadline);
    bool locked = false;
    if (const ASErr code = layer.Open(&locked)) return {code};
    if (locked) return {kNoErr, kLockedLayerText};
    // Written anywhere else, the strokes would land in the user's layer.
    if (const ASErr code = layer.MakeCurrent()) return {code};
    if (vector) {
      RunVectorTrap(basic, writer, candidates, textFrames, images, options);
      reply = VectorReply(writer.Trapped(), candidates.size(), textFrames.size(), images.size(), options);
    } else {
      WriteBoundsTraps(writer, candidates, marks, options, counts);
      reply = BoundsReply(writer.Trapped(), candidates.size(), options, counts);
    }
    // Reached after the reply is built. An exception up to this point, even from joining the reply
    // text, still removes the strokes and a newly made layer.
    layer.Keep();
    return {};
  } catch (const TrapSelectorTimeout&) {
    writer.TakeBack();
    return {kNoErr, kTrapTimeoutText};
  } catch (const TrapVectorHostError& e) {
    writer.TakeBack();
    return {e.Code()};
  } catch (const std::exception&) {
    writer.TakeBack();
    return {kCantCode};
  }
}

}  // namespace

// Leaves the path out without an error when its colour has no density or its box cannot be read.
// The colour is a parameter because children of a compound path take the compound's fill instead
// of their own.
void AddTrapCandidate(const TrapSelectorSuites& suites, AIArtHandle path, const AIColor& color,
                      std::vector<TrapCandidate>& candidates) {
  const std::optional<double> density = ColorDensity(suites.customColor, color);
  if (!density) return;
  TrapCandidate c;
  c.art = path;
  c.color = color;
  c.density = *density;
  if (HostCall(suites.art, &AIArtSuite::GetArtBounds, path, &c.bounds) != kNoErr) return;
  // The box tests compare left with right and bottom with top, so the edges must be in order
  // before the candidate is stored.
  c.bounds = NormalizeHostRect(c.bounds);
  ASBoolean closed = 0;
  // An unknown state counts as open, which leaves out the edge from the last anchor back to the
  // first.
  if (HostCall(suites.path, &AIPathSuite::GetPathClosed, path, &closed) != kNoErr) closed = 0;
  c.closed = closed != 0;
  candidates.push_back(c);
}

// Walks groups recursively and sorts what it finds into the three lists. A group holding a filled
// path, a text frame and a placed image adds one entry to each. An unreadable type ends the walk
// with its code, while a failure to step through children just ends that container and keeps what
// was gathered.
ASErr CollectTrapCandidates(const TrapSelectorSuites& suites, AIArtHandle art, std::vector<TrapCandidate>& candidates,
                            std::vector<AIArtHandle>& textFrames, std::vector<AIArtHandle>& images) {
  int16_t type = 0;
  if (const ASErr code = HostCall(suites.art, &AIArtSuite::GetArtType, art, &type)) return code;
  AIColor color{};
  switch (type) {
    case kAIPathArt:
      if (ReadSolidFillColor(suites.style, art, &color)) AddTrapCandidate(suites, art, color, candidates);
      return kNoErr;
    case kAICompoundPathArt:
    case kAIGroupArt: {
      const bool compound = type == kAICompoundPathArt;
      // A compound path without a solid fill has no colour to hand to its children, so none of
      // them becomes a candidate.
      if (compound && !ReadSolidFillColor(suites.style, art, &color)) return kNoErr;
      AIArtHandle child = nullptr;
      if (HostCall(suites.art, &AIArtSuite::GetArtFirstChild, art, &child) != kNoErr) return kNoErr;
      while (child != nullptr) {
        if (compound) {
          int16_t childType = 0;
          // Inside a compound path just the direct children of path type count; there is no
          // recursion and an unreadable child is passed over.
          if (HostCall(suites.art, &AIArtSuite::GetArtType, child, &childType) == kNoErr && childType == kAIPathArt)
            AddTrapCandidate(suites, child, color, candidates);
        } else if (const ASErr code = CollectTrapCandidates(suites, child, candidates, textFrames, images)) {
          return code;
        }
        AIArtHandle next = nullptr;
        if (HostCall(suites.art, &AIArtSuite::GetArtSibling, child, &next) != kNoErr) break;
        child = next;
      }
      return kNoErr;
    }
    case kAITextFrameArt:
      textFrames.push_back(art);
      return kNoErr;
    case kAIRasterArt:
    case kAIPlacedArt:
      images.push_back(art);
      return kNoErr;
    default:
      return kNoErr;
  }
}

ASErr FindOrCreateTrapLayer(const AILayerSuite* layers, AILayerHandle* layer, bool* created) {
  *created = false;
  *layer = FindTopLevelLayer(layers, kTrapLayerTitle);
  // An existing layer is returned with created still false, which keeps TrapLayerScope from
  // deleting a layer that was there before the run.
  if (*layer != nullptr) return kNoErr;
  const ASErr code = InsertTitledLayer(layers, nullptr, kPlaceAboveAll, kTrapLayerTitle, layer);
  *created = code == kNoErr;
  return code;
}

ASErr RunTrapSelector(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success,
                      const TrapDeadline* deadline) {
  success = false;
  text = kUnableText;
  std::string reply;
  TrapStop stop;
  try {
    stop = Run(basic, payload, deadline, reply);
  } catch (const std::exception&) {
    stop = {kCantCode};  // nothing may reach the host: out of memory or a host string refused
  }
  // A code of 0 with an empty reply is a refusal meant for the user, such as an empty selection:
  // the text explains it and success stays false.
  if (stop.code != kNoErr || reply.empty()) {
    text = stop.text;
    return stop.code;
  }
  text = std::move(reply);
  success = true;
  return kNoErr;
}

ASErr HandleTrapSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  if (!ReadOlderPayload(*message, &payload, text, success, kDefaultJsonMaxBytes)) return kNoErr;
  // The clock starts after the payload has been read, so reading it does not use up the time
  // limit. The local outlives the call that borrows its address.
  const TrapDeadline deadline = TrapDeadlineFrom(TrapClockNow());
  return RunTrapSelector(basic, payload, text, success, &deadline);
}

}  // namespace pexa
