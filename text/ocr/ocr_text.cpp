/*
 * Parses one JSON request and routes it by its probe flag and mode: to a fixed answer, to the
 * single selected text frame, or to a batch of frames found by name. Request holds the token and
 * the suite pointers that its private methods share; Run has to fill them before any of those
 * methods is called. Finding fonts, styling and measuring are left to the neighbouring modules,
 * while the batch path also writes the text and reads it back. HandleOcrText turns what Run throws
 * into an error reply, so failures reach the panel as JSON.
 */
#include "text/ocr/ocr_text.h"

#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "artwork/selection/matched_art.h"
#include "artwork/selection/top_level_selection.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/text_engine/text_engine_suites.h"
#include "platform/utf8.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "text/frames/text_frames.h"
#include "text/ocr/font_unavailable.h"
#include "text/ocr/ocr_engine_calls.h"
#include "text/ocr/ocr_font_catalog.h"
#include "text/ocr/ocr_ink_bounds.h"
#include "text/ocr/ocr_style.h"

namespace pexa_ocr_text {

using pexa::AsJsonString;
using pexa::HostCall;
using pexa::JsonValue;
using pexa::QuoteJsonString;
using pexa::RequireMember;
using pexa::RequireOrThrow;
using pexa::ThrowIfSdkError;

namespace {

// The protocol number is spelled out here and in DataHead, so both have to change together with
// kOcrProtocol.
constexpr char kProbeReply[] = R"({"type":"success","data":{"protocol":3,"supported":true,"batch":3}})";

// General notation, at most 15 significant digits, whatever the process locale is.
std::string Number(double v) {
  std::ostringstream out;
  // A locale with a decimal comma or digit grouping would produce text that is not a JSON number.
  out.imbue(std::locale::classic());
  out.precision(15);
  out << v;
  return out.str();
}

std::string BoundsText(const pexa::TextBounds& b) {
  std::string text = "[";
  for (double v : {b.left, b.top, b.right, b.bottom}) {
    // The text starts as a lone bracket, so a size above 1 means a number is already there: 10,
    // 20.5, 30 and 5 give [10,20.5,30,5].
    if (text.size() > 1) text += ',';
    text += Number(v);
  }
  return text += ']';
}

// Leaves the object open; the caller appends its own members and the closing braces.
std::string DataHead(const std::string& token) {
  return R"({"protocol":3,"token":)" + QuoteJsonString(token);
}

// The art's own name; nothing for a default one (the host makes those up, from the contents
// for text).
std::optional<std::string> OwnName(const AIArtSuite* art, AIArtHandle handle, const char* stage) {
  pexa::HostString name;
  ASBoolean isDefault = 0;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtName, handle, name.get(), &isDefault), stage);
  if (isDefault != 0) return std::nullopt;
  return name.Utf8();
}

void RequireArtType(const AIArtSuite* art, AIArtHandle handle, const char* stage, const char* wrong) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtType, handle, &type), stage);
  RequireOrThrow(type == kAITextFrameArt, wrong);
}

// Called after RequireArtType, so the text-frame suite is asked only about art already known to be
// a text frame.
void RequirePointText(const AITextFrameSuite* textFrames, AIArtHandle handle, const char* stage) {
  int16_t type = -1;
  ThrowIfSdkError(HostCall(textFrames, &AITextFrameSuite::GetType, handle, &type), stage);
  RequireOrThrow(type == kATEPointText, "OCR requires point text");
}

// Carries one request from parsing to reply. The suite pointers are borrowed from scoped suites
// local to Run, so the private methods may be used only while Run is active.
class Request {
 public:
  explicit Request(const SPBasicSuite* basic) : basic_(basic) {}

  std::string Run(const AIScriptMessage* message) {
    RequireOrThrow(message != nullptr, "Missing OCR request");
    const std::string input = pexa::HostString::ReadUtf8(message->input);
    // Strings are bounded by the request's own limits (the text's 120,000 bytes), not the reader's.
    const JsonValue request =
        pexa::JsonParser(input, pexa::JsonLimits{pexa::kDefaultJsonMaxBytes, pexa::kDefaultJsonMaxValues,
                                                 pexa::kDefaultJsonMaxBytes})
            .Parse();
    // The kind is tested before the number is compared, and a missing member gets the same message
    // as a wrong version.
    RequireOrThrow(pexa::HasMember(request, "protocol") &&
                       RequireMember(request, "protocol").kind == pexa::JsonKind::kNumber &&
                       RequireMember(request, "protocol").number == kOcrProtocol,
                   "Unsupported OCR protocol");
    pexa::ScopedArtSuite artSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19);
    pexa::ScopedSuite textFrameSuite(basic_, kAITextFrameSuite, kAITextFrameSuiteVersion);
    art_ = artSuite.As<AIArtSuite>();
    textFrames_ = textFrameSuite.As<AITextFrameSuite>();

    if (pexa::OptionalBool(request, "probe", false)) {
      {
        // Acquired and released at once: the reply claims support only if the text-engine and font
        // suites can be had, since a refusal throws before it is returned.
        pexa::ParagraphTextSuites engine(basic_);
        pexa::ScopedSuite fonts(basic_, kAIFontSuite, kAIFontSuiteVersion);
      }
      return kProbeReply;
    }
    token_ = AsJsonString(RequireMember(request, "token"));
    const std::string mode = AsJsonString(RequireMember(request, "mode"));
    // sizeof counts the terminating zero, so one is subtracted and the 11 prefix characters are
    // compared. With the minimum of 12 bytes, at least one character must follow the prefix.
    RequireOrThrow(token_.size() >= kMinOcrTokenBytes && token_.size() <= kMaxOcrTokenBytes &&
                       token_.compare(0, sizeof kOcrTokenPrefix - 1, kOcrTokenPrefix) == 0,
                   "Invalid OCR target token");
    RequireOrThrow(mode == "prepare" || mode == "measure" || mode == "prepareBatch", "Invalid OCR operation");
    pexa::ScopedSuite matching(basic_, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion);
    pexa::ScopedSuite memory(basic_, kAIMdMemorySuite, kAIMdMemorySuiteVersion);
    matching_ = matching.As<AIMatchingArtSuite>();
    memory_ = memory.As<AIMdMemorySuite>();

    if (mode == "prepareBatch") return PrepareBatch(request);
    // Both remaining modes, measure and prepare, work on the selected frame and share its checks.
    AIArtHandle frame = SelectedTarget();
    if (mode == "measure")
      return R"({"type":"success","data":)" + DataHead(token_) + R"(,"bounds":)" +
             BoundsText(MeasureOcrInkBounds(art_, textFrames_, frame)) + "}}";
    const std::string font = AsJsonString(RequireMember(request, "font"));
    OcrFontCatalog catalog(basic_);
    const std::optional<AIFontKey> key = FindOcrFont(catalog, font);
    // A missing font is an ordinary error here, before the frame is styled; the batch path throws
    // FontUnavailable instead.
    RequireOrThrow(key.has_value(), "Requested OCR font is unavailable: " + font);
    ApplyOcrStyle(basic_, textFrames_, frame, request, *key);
    return R"({"type":"success","data":)" + DataHead(token_) + R"(,"styled":true}})";
  }

  const std::string& token() const { return token_; }

 private:
  // The one selected frame named with the token.
  AIArtHandle SelectedTarget() {
    std::vector<AIArtHandle> selected;
    ThrowIfSdkError(pexa::CollectSelectedTopLevelArt(art_, matching_, memory_, &selected), "Read OCR target");
    RequireOrThrow(selected.size() == 1, "Select exactly one OCR text frame");
    AIArtHandle frame = selected.front();
    RequireArtType(art_, frame, "Read OCR target type", "OCR target must be text");
    // An empty optional does not equal the token, so a frame with a default name is refused as
    // well.
    RequireOrThrow(OwnName(art_, frame, "Read OCR target token") == token_, "OCR target changed");
    RequirePointText(textFrames_, frame, "Read OCR text type");
    return frame;
  }

  // The document's text frames named token + "_", selected or not.
  std::vector<AIArtHandle> BatchFrames() {
    // The underscore keeps similar tokens apart: for __pexa_ocr_a1, the name __pexa_ocr_a1_0
    // matches but __pexa_ocr_a12_0 does not.
    const std::string prefix = token_ + "_";
    pexa::MatchedArt matched(matching_, memory_);
    ThrowIfSdkError(matched.QuerySpec(kAITextFrameArt, 0, 0), "Read OCR batch targets");
    // A null array is accepted for an empty result, because the loop below then never reads it.
    RequireOrThrow(matched.Count() >= 0 && (matched.Count() == 0 || matched.Array() != nullptr),
                   "Invalid OCR target list");
    std::vector<AIArtHandle> frames;
    for (int32_t i = 0; i < matched.Count(); ++i) {
      AIArtHandle art = matched.Array()[i];
      const std::optional<std::string> name = OwnName(art_, art, "Read OCR batch name");
      if (name && name->compare(0, prefix.size(), prefix) == 0) frames.push_back(art);
    }
    return frames;
  }

  // Works in three passes: pair the items with frames, find the fonts, then style, write and
  // measure. The first two only read, so a refusal in either leaves the artwork as it was. Keep
  // new checks that can refuse a batch in those passes.
  std::string PrepareBatch(const JsonValue& request) {
    const std::vector<AIArtHandle> frames = BatchFrames();
    const JsonValue& items = RequireMember(request, "items");
    // Equal counts, unique frame names and a frame found for every item together make the pairing
    // one to one, with no prepared frame left over.
    RequireOrThrow(items.kind == pexa::JsonKind::kArray && !items.items.empty() &&
                       items.items.size() <= kMaxOcrBatchItems && items.items.size() == frames.size(),
                   "Invalid OCR batch selection");
    std::map<std::string, AIArtHandle> byName;
    for (AIArtHandle frame : frames) {
      RequireArtType(art_, frame, "Read OCR batch type", "OCR batch target must be text");
      RequirePointText(textFrames_, frame, "Read OCR batch text type");
      const std::string name = OwnName(art_, frame, "Read OCR batch token").value_or("");
      // emplace does not replace an existing entry; it reports false, which exposes two frames
      // with the same name.
      RequireOrThrow(byName.emplace(name, frame).second, "Duplicate OCR batch target");
    }

    std::vector<AIArtHandle> targets;
    std::vector<std::string> itemTokens;
    size_t units = 0;
    for (size_t j = 0; j < items.items.size(); ++j) {
      const JsonValue& item = items.items[j];
      std::string itemToken = AsJsonString(RequireMember(item, "token"));
      // Items must come in index order: the third has to carry the token followed by _2. This also
      // prevents two items from naming the same frame.
      RequireOrThrow(itemToken == token_ + "_" + std::to_string(j), "Invalid OCR batch token");
      auto it = byName.find(itemToken);
      RequireOrThrow(it != byName.end(), "OCR batch target changed");
      targets.push_back(it->second);
      itemTokens.push_back(std::move(itemToken));
      units += pexa_utf8::Utf8ToUtf16(AsJsonString(RequireMember(item, "text"))).size();
      // The limit covers the sum over the batch: items of 20,000 and 15,000 units are refused at
      // the second, although each would fit alone.
      RequireOrThrow(units <= kMaxOcrTextUnits, "OCR batch text too long");
    }

    // Every font is found before anything is written.
    OcrFontCatalog catalog(basic_);
    std::vector<AIFontKey> fonts;
    for (const JsonValue& item : items.items) {
      const std::string font = AsJsonString(RequireMember(item, "font"));
      const std::optional<AIFontKey> key = FindOcrFont(catalog, font);
      // Thrown as its own type, with the token, so that the reply can name the font and report the
      // artwork as unchanged. That holds because no frame has been written yet.
      if (!key) throw FontUnavailable(font, token_);
      fonts.push_back(*key);
    }

    std::string answered;
    for (size_t j = 0; j < targets.size(); ++j) {
      const JsonValue& item = items.items[j];
      // The order is fixed: styling requires the placeholder to be there still, writing consumes
      // it, and the bounds must be those of the final text.
      ApplyOcrStyle(basic_, textFrames_, targets[j], item, fonts[j]);
      Write(targets[j], pexa_utf8::Utf8ToUtf16(AsJsonString(RequireMember(item, "text"))));
      if (j > 0) answered += ",";
      answered += R"({"token":)" + QuoteJsonString(itemTokens[j]) + R"(,"bounds":)" +
                  BoundsText(MeasureOcrInkBounds(art_, textFrames_, targets[j])) + "}";
    }
    return R"({"type":"success","data":)" + DataHead(token_) + R"(,"items":[)" + answered + "]}}";
  }

  // The recognised text in place of the placeholder, read back.
  void Write(AIArtHandle frame, const std::u16string& text) {
    // Declared first so that it outlives the ranges below, which are destroyed before it.
    pexa::ParagraphTextSuites engine(basic_);
    // The text goes in after the styled space, which is removed only afterwards, so the frame is
    // not empty in between.
    pexa::GetFrameTextRange(textFrames_, frame).InsertAfter(text);
    {
      ATE::ITextRange placeholder = pexa::GetFrameTextRange(textFrames_, frame);
      // The fresh range covers the space and the new text. Pulling its end back to one past its
      // start limits the removal to the space: for abc the contents go from space, to space plus
      // abc, to abc.
      SetRangeEnd(placeholder, placeholder.GetStart() + 1);
      placeholder.Remove();
    }
    const ATE::ITextRange written = pexa::GetFrameTextRange(textFrames_, frame);
    // The length is compared first, so the buffer sized from the text also fits what is read back.
    bool same = written.GetSize() == static_cast<int32_t>(text.size());
    if (same) {
      std::u16string back(text.size(), u'\0');
      same = written.GetContents(reinterpret_cast<ATEUnicode*>(back.data()),  // UTF-16 units as the engine's
                                 static_cast<int32_t>(back.size())) == static_cast<int32_t>(back.size()) &&
             back == text;
    }
    RequireOrThrow(same, "OCR batch write differs");
  }

  const SPBasicSuite* basic_;
  // Empty until Run has read the token from the request.
  std::string token_;
  // These four are null until Run acquires their suites, and must not be used after it returns,
  // when the suites are released. The last two are set only after the token and mode checks, so a
  // probe never needs them.
  const AIArtSuite* art_ = nullptr;
  const AITextFrameSuite* textFrames_ = nullptr;
  const AIMatchingArtSuite* matching_ = nullptr;
  const AIMdMemorySuite* memory_ = nullptr;
};

// The whole message is quoted in one go, so quotes or control characters in an error's text cannot
// break the JSON.
std::string FailureReply(const std::string& message) {
  return R"({"type":"error","msg":)" + QuoteJsonString("RUR 文字处理失败：" + message) + "}";
}

}  // namespace

}  // namespace pexa_ocr_text

namespace pexa {

// The return value is 0 and success is true even for a failed request; a caller has to look at the
// type member of the reply to tell the outcomes apart.
ASErr HandleOcrText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  using namespace pexa_ocr_text;
  success = true;
  try {
    // The Request is a temporary and is gone by the time a handler runs, which is why the
    // exception itself carries the token.
    text = Request(basic).Run(message);
  } catch (const FontUnavailable& e) {
    // This handler stands ahead of the general ones, so a missing batch font gets its own code and
    // data instead of the plain failure text.
    WriteLogLine((std::string("OCR Text font preflight: ") + e.what()).c_str());
    text = R"({"type":"error","code":"OCR_FONT_UNAVAILABLE","data":)" + DataHead(e.token()) +
           R"(,"unchanged":true,"font":)" + QuoteJsonString(e.font()) + R"(},"msg":)" +
           QuoteJsonString("RUR 无法精确解析字体：" + e.font()) + "}";
  } catch (const ATE::Exception&) {
    // The engine's failures carry a code and no message.
    WriteLogLine("OCR Text failed: Unknown exception");
    text = FailureReply("Unknown exception");
  } catch (const std::exception& e) {
    WriteLogLine((std::string("OCR Text failed: ") + e.what()).c_str());
    text = FailureReply(e.what());
  } catch (...) {
    WriteLogLine("OCR Text failed: unknown native error");
    // Nothing is known about the failure here, so the reply is a fixed text that asks for an undo
    // and a new recognition.
    text = R"({"type":"error","msg":"RUR 文字处理失败，请撤销后重新识别"})";
  }
  return 0;
}

}  // namespace pexa
