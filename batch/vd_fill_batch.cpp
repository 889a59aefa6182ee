/*
 * Fills the open document's art with data rows: the existing art serves as row 0 and is
 * duplicated, with an offset, for each further row. RunVdFillBatch parses the payload, acquires
 * the suites, collects the top art, makes the copies, fills text and finally hands over to
 * FillPlaceholders. The link between the steps is one name map per row, built by IndexBoundArt,
 * which leads from a bound name to that row's own objects. All copies must exist and be indexed
 * before filling starts, or they would duplicate text that is already filled.
 */
#include "batch/vd_fill_batch.h"

#include <exception>
#include <optional>

#include "artwork/masks/opacity_masks.h"
#include "batch/services.h"
#include "batch/vd_fill_placeholders.h"
#include "core/dispatch/older_payload.h"
#include "core/log.h"
#include "core/raw_json/raw_json.h"
#include "core/raw_json/utf8_to_wide.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "core/suites/suite_ref.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/text_engine/text_engine_suites.h"
#include "platform/win32.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_transform_art.h"

namespace pexa {
namespace {

constexpr int16_t kDirectlyAbove = 1;
constexpr char kFailed[] = "RUR填充失败";

// Every suite of the run, given back in reverse order of acquisition.
class VdFillSuites {
 public:
  explicit VdFillSuites(const SPBasicSuite* basic) : basic_(basic) {}
  // Also runs after an Acquire that stopped halfway. The textEngine_ flag and the optionals record
  // how far it came; resetting an empty optional does nothing.
  ~VdFillSuites() {
    if (textEngine_) ReleaseTextEngineSuites(basic_);
    // Reset by hand, because members are destroyed only after this body, which would put the path
    // suites behind the ones acquired before them.
    styles_.reset();
    paths_.reset();
    ReleaseSuite(basic_, kAIMaskSuite, kAIMaskSuiteVersion, &mask_);
    ReleaseSuite(basic_, kAITransformArtSuite, kAITransformArtSuiteVersion, &transform_);
    ReleaseHeldSuite(basic_, kAIDocumentSuite, kAIDocumentSuiteVersion16, &document_);
    ReleaseSuite(basic_, kAITextFrameSuite, kAITextFrameSuiteVersion, &textFrames_);
    ReleaseSuite(basic_, kAILayerSuite, kAILayerSuiteVersion, &layers_);
    ReleaseHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &art_);
  }
  // A copy would release the same suites a second time.
  VdFillSuites(const VdFillSuites&) = delete;
  VdFillSuites& operator=(const VdFillSuites&) = delete;

  // Stops at the first failure and leaves what it holds to the destructor. A suite added here
  // needs its release at the mirrored place there.
  ASErr Acquire() {
    if (ASErr code = AcquireHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &art_)) return code;
    if (ASErr code = AcquireSuite(basic_, kAILayerSuite, kAILayerSuiteVersion, &layers_)) return code;
    if (ASErr code = AcquireSuite(basic_, kAITextFrameSuite, kAITextFrameSuiteVersion, &textFrames_)) return code;
    if (ASErr code = AcquireHeldSuite(basic_, kAIDocumentSuite, kAIDocumentSuiteVersion16, &document_)) return code;
    if (ASErr code = AcquireSuite(basic_, kAITransformArtSuite, kAITransformArtSuiteVersion, &transform_))
      return code;
    if (ASErr code = AcquireSuite(basic_, kAIMaskSuite, kAIMaskSuiteVersion, &mask_)) {
      WriteLogLine("vd fill mask suite unavailable");
      return code;
    }
    // These two constructors report a missing suite by throwing; the code is unpacked so that
    // callers deal with return codes alone.
    try {
      paths_.emplace(basic_);
      styles_.emplace(basic_);
    } catch (const pexa_selection_sdk::SuiteUnavailable& e) {
      return e.code();
    }
    if (ASErr code = AcquireTextEngineSuites(basic_)) return code;
    // Set only after success, so that the destructor does not release text engine suites it never
    // got.
    textEngine_ = true;
    return kNoErr;
  }

  const SPBasicSuite* Basic() const { return basic_; }
  const AIArtSuite* Art() const { return art_.As<AIArtSuite>(); }
  const AILayerSuite* Layers() const { return layers_; }
  const AITextFrameSuite* TextFrames() const { return textFrames_; }
  const AIDocumentSuite* Document() const { return document_.As<AIDocumentSuite>(); }
  const AITransformArtSuite* Transform() const { return transform_; }
  const AIMaskSuite* Mask() const { return mask_; }
  // Valid only after Acquire has succeeded: before that the optional is empty and must not be
  // dereferenced.
  const PathSuiteRef& Paths() const { return *paths_; }
  const PathStyleSuiteRef& Styles() const { return *styles_; }

 private:
  const SPBasicSuite* basic_;
  ArtSuiteHolder art_;
  const AILayerSuite* layers_ = nullptr;
  const AITextFrameSuite* textFrames_ = nullptr;
  DocumentSuiteHolder document_;
  const AITransformArtSuite* transform_ = nullptr;
  const AIMaskSuite* mask_ = nullptr;
  std::optional<PathSuiteRef> paths_;
  std::optional<PathStyleSuiteRef> styles_;
  bool textEngine_ = false;
};

void InitIdentityMatrix(AIRealMatrix* m) {
  m->a = m->d = 1;
  m->b = m->c = m->tx = m->ty = 0;
}

// Text selected as text would follow the filled frames' edits: its ranges are let go first.
// Nothing here fails the run.
void DeselectTextSelection(const AIDocumentSuite* document) {
  try {
    ATETextRangesRef selected = nullptr;
    // A document without a text selection may leave the reference null, and then there is nothing
    // to deselect.
    if (HostCall(document, &AIDocumentSuite::GetTextSelection, &selected) == kNoErr && selected != nullptr)
      ATE::ITextRanges(selected).DeSelect();
  } catch (const ATE::Exception&) {
  }
}

std::string Probe() { return R"({"type":"success","msg":"ok","data":{"probe":true,"version":25}})"; }

}  // namespace

// Lists the direct children of each layer's first art, layer by layer, without descending further.
// Errors are not reported: a layer whose art cannot be read is skipped, and a failed step to the
// next layer ends the list with what was found so far.
void CollectLayerTopArt(const AIArtSuite* art, const AILayerSuite* layers, std::vector<AIArtHandle>* out) {
  AILayerHandle layer = nullptr;
  if (HostCall(layers, &AILayerSuite::GetFirstLayer, &layer) != kNoErr) return;
  while (layer != nullptr) {
    AIArtHandle group = nullptr, child = nullptr;
    if (HostCall(art, &AIArtSuite::GetFirstArtOfLayer, layer, &group) == kNoErr && group != nullptr &&
        HostCall(art, &AIArtSuite::GetArtFirstChild, group, &child) == kNoErr) {
      while (child != nullptr) {
        out->push_back(child);
        AIArtHandle next = nullptr;
        if (HostCall(art, &AIArtSuite::GetArtSibling, child, &next) != kNoErr) break;
        child = next;
      }
    }
    AILayerHandle next = nullptr;
    if (HostCall(layers, &AILayerSuite::GetNextLayer, layer, &next) != kNoErr) break;
    layer = next;
  }
}

// Visits the object before its children and appends to the name's list, so the front entry is the
// first match in walk order. Only names in boundNames are stored, which keeps the maps small
// however large the art is.
void IndexBoundArt(const AIArtSuite* art, AIArtHandle handle, const std::set<std::string>& boundNames,
                   VdNameMap* names) {
  try {
    HostString name;
    ASBoolean isDefault = 0;
    // A default name is one the host supplies for unnamed art, so it is not matched against
    // bindings.
    if (HostCall(art, &AIArtSuite::GetArtName, handle, name.get(), &isDefault) == kNoErr && !isDefault) {
      const std::string utf8 = name.Utf8();
      if (!utf8.empty() && boundNames.count(utf8) != 0) (*names)[utf8].push_back(handle);
    }
  } catch (const std::exception&) {
    // a name the host cannot hand out binds nothing
  }
  // Children are searched even when the parent's name could not be read.
  AIArtHandle child = nullptr;
  if (HostCall(art, &AIArtSuite::GetArtFirstChild, handle, &child) != kNoErr) return;
  while (child != nullptr) {
    IndexBoundArt(art, child, boundNames, names);
    AIArtHandle next = nullptr;
    if (HostCall(art, &AIArtSuite::GetArtSibling, child, &next) != kNoErr) break;
    child = next;
  }
}

// Returns the number of frames written. Bindings of another type, unknown names and objects that
// are not text frames are passed over without an error, so the count can be lower than the number
// of text bindings.
int32_t FillRowText(const AITextFrameSuite* textFrames, const AIArtSuite* art, const VdNameMap& names,
                    const std::vector<VdBinding>& bindings, const std::vector<std::string>& values) {
  int32_t filled = 0;
  for (const VdBinding& binding : bindings) {
    if (binding.type != "text") continue;
    auto found = names.find(binding.objectName);
    if (found == names.end() || found->second.empty()) continue;
    // When several objects of a row share the name, only the first indexed one is filled.
    AIArtHandle frame = found->second.front();
    int16_t type = 0;
    if (HostCall(art, &AIArtSuite::GetArtType, frame, &type) != kNoErr || type != kAITextFrameArt) continue;
    ATETextRangeRef ref = nullptr;
    if (HostCall(textFrames, &AITextFrameSuite::GetATETextRange, frame, &ref) != kNoErr || ref == nullptr) continue;
    // A short row counts as having empty cells: with 3 values, column 3 gives "". A negative
    // column becomes a huge size_t in the cast and ends the same way.
    const std::string text =
        static_cast<size_t>(binding.colIndex) < values.size() ? values[static_cast<size_t>(binding.colIndex)] : "";
    try {
      ATE::ITextRange range(ref);
      // The old content goes first, since InsertAfter adds to the range. With an empty value the
      // frame stays blank and still counts as filled.
      range.Remove();
      if (!text.empty()) {
        const std::wstring wide = Utf8ToWide(text);
        // On Windows wchar_t is a 16-bit UTF-16 unit, so copying unit by unit keeps surrogate
        // pairs whole.
        std::u16string units(wide.begin(), wide.end());
        range.InsertAfter(units);
      }
      ++filled;
    } catch (const ATE::Exception&) {
      // this frame is left as the text engine has it
    }
  }
  return filled;
}

// Bad input returns kNoErr with success false and a message; a host failure returns its code. Once
// copying has begun nothing is undone on failure.
ASErr RunVdFillBatch(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  success = false;
  text = kFailed;
  const DWORD start = GetTickCount();
  bool probe = false;
  // Answered before the bindings are read and before suites are acquired, so a probe needs no open
  // document.
  if (ReadRawJsonBool(payload, "probe", &probe) && probe) {
    text = Probe();
    success = true;
    return kNoErr;
  }
  std::vector<VdBinding> bindings;
  std::set<std::string> boundNames;
  if (!ReadVdBindings(payload, &bindings, &boundNames)) {
    text = "缺少绑定数据 bindings";
    return kNoErr;
  }
  std::vector<VdRow> rows;
  if (!ReadVdRows(payload, &rows)) {
    text = "缺少数据行 rows";
    return kNoErr;
  }
  std::vector<std::pair<double, double>> offsets;
  // Offsets are matched to rows by index, so there must be at least one per row, row 0 included,
  // even though the original art is not moved.
  if (!ReadVdRowOffsets(payload, &offsets) || offsets.size() < rows.size()) {
    text = "行偏移数据 rowOffsets 不完整";
    return kNoErr;
  }
  VdFillSuites suites(basic);
  if (ASErr code = suites.Acquire()) return code;

  std::vector<AIArtHandle> card;
  // Collected once, before duplicating: the copies are placed among the same art, and a later walk
  // would take them for originals.
  CollectLayerTopArt(suites.Art(), suites.Layers(), &card);
  if (card.empty()) {
    text = "请先打开文档（模板文档没有可用对象）";
    return kNoErr;
  }
  std::vector<VdNameMap> names(rows.size());
  for (AIArtHandle object : card) IndexBoundArt(suites.Art(), object, boundNames, &names[0]);

  int32_t duplicated = 0, duplicateFailed = 0, masksTransformed = 0;
  int32_t kept = 0, copied = 0, shared = 0, maskFailed = 0;
  // Starts at 1 because the original art is row 0; three rows make two copies of each object.
  for (size_t k = 1; k < rows.size(); ++k) {
    AIRealMatrix move{};
    InitIdentityMatrix(&move);
    move.tx = offsets[k].first;
    move.ty = offsets[k].second;
    for (AIArtHandle object : card) {
      AIArtHandle copy = nullptr;
      // An object that cannot be duplicated is counted and left out of this row; its bindings then
      // find no name and are skipped.
      if (HostCall(suites.Art(), &AIArtSuite::DuplicateArt, object, kDirectlyAbove, object, &copy) != kNoErr ||
          copy == nullptr) {
        ++duplicateFailed;
        continue;
      }
      // Masks are copied before the move, because the transform call handles the masks of the copy
      // it is given.
      ASErr code =
          CopyOpacityMasksToDuplicate(suites.Art(), suites.Mask(), object, copy, &kept, &copied, &shared, &maskFailed);
      if (code == kNoErr)
        code = TransformArtVerifyingOpacityMasks(basic, suites.Art(), suites.Transform(), suites.Mask(), copy, move,
                                                 &masksTransformed, false, 1.0, true, 0);
      // Unlike a failed duplicate, this ends the run: the copy would otherwise stay with a wrong
      // mask or in the wrong place.
      if (code != kNoErr) {
        WriteLogLine("vd fill opacity mask copy/transform failed");
        text = "RUR填充失败：对象或不透明度蒙版变换失败";
        return code;
      }
      // Indexed into this row's map, so that filling row k reaches its own copy and not the
      // original.
      IndexBoundArt(suites.Art(), copy, boundNames, &names[k]);
      ++duplicated;
    }
  }
  LogValue("vd fill duplicated", duplicated);
  if (duplicateFailed > 0) LogValue("vd fill duplicate failed", duplicateFailed);
  if (masksTransformed > 0) LogValue("vd fill masks transformed", masksTransformed);

  DeselectTextSelection(suites.Document());
  // The outcome is remembered so that reflow is resumed only if it was really suspended. Filling
  // goes ahead either way.
  const bool suspended = HostCall(suites.Document(), &AIDocumentSuite::SuspendTextReflow) == kNoErr;
  WriteLogLine(suspended ? "vd fill reflow suspended" : "vd fill suspend reflow failed");
  int32_t textFilled = 0;
  // Nothing may escape here, or the resume below would be missed and reflow would stay suspended.
  // Rows filled before an exception remain in the count.
  try {
    for (size_t m = 0; m < rows.size(); ++m)
      textFilled += FillRowText(suites.TextFrames(), suites.Art(), names[m], bindings, rows[m].values);
  } catch (...) {
    WriteLogLine("vd fill text loop unexpected exception");
  }
  if (suspended) (void)HostCall(suites.Document(), &AIDocumentSuite::ResumeTextReflow);
  LogValue("vd fill text filled", textFilled);

  // Works from the same name maps as the text step, and runs once reflow is back on.
  const VdPlaceholderResult placed =
      FillPlaceholders(suites.Art(), suites.Paths(), suites.Styles(), bindings, rows, names);
  LogValue("vd fill placeholders", placed.placeholderCount);
  LogValue("vd barcodes drawn", placed.drawnCount);

  const uint32_t duration = static_cast<uint32_t>(GetTickCount() - start);
  LogValue("vd fill duration ms", static_cast<int32_t>(duration));
  // The placeholders and barcodesDrawn parts are inserted without quotes or escaping, so they must
  // already be valid JSON.
  text = R"({"type":"success","msg":"ok","data":{"rows":)" + std::to_string(rows.size()) +
         R"(,"duplicated":)" + std::to_string(duplicated) + R"(,"textFilled":)" + std::to_string(textFilled) +
         R"(,"placeholders":)" + placed.placeholders + R"(,"barcodesDrawn":)" + placed.barcodesDrawn +
         R"(,"durationMs":)" + std::to_string(duration) + "}}";
  success = true;
  return kNoErr;
}

ASErr HandleVdFillBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  std::string payload;
  // For an unreadable payload, text and success stay as ReadOlderPayload left them, and the host
  // is told kNoErr.
  if (!ReadOlderPayload(*message, &payload, text, success)) return kNoErr;
  return RunVdFillBatch(basic, payload, text, success);
}

}  // namespace pexa
