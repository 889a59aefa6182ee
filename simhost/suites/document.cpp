// "AI Document Suite" 16, 19, 20 and 21 (sdk/suites/ai_document.h) over the current document.
#include "sdk/suites/ai_document.h"

#include <algorithm>
#include <utility>

#include "simhost/suites/dictionary_refs.h"
#include "simhost/suites/document_redraws.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"
#include "simhost/suites/text_selection.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIDocumentSuite;

ASErr GetRulerOrigin(AIRealPoint* point) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || point == nullptr) return kBadParameterCode;
  *point = {doc->rulerOrigin().x, doc->rulerOrigin().y};
  return kNoErr;
}

template <int16_t DocumentSettings::*Field, int16_t Low, int16_t High>
ASErr GetNumber(int16_t* value) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || value == nullptr) return kBadParameterCode;
  *value = doc->state().*Field;
  return kNoErr;
}

template <int16_t DocumentSettings::*Field, int16_t Low, int16_t High>
ASErr SetNumber(int16_t value) {
  Document* doc = CurrentDocument();
  if (doc == nullptr || value < Low || value > High) return kBadParameterCode;
  doc->settings().*Field = value;
  return kNoErr;
}

ASErr GetModified(ASBoolean* modified) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || modified == nullptr) return kBadParameterCode;
  *modified = doc->state().modified;
  return kNoErr;
}

ASErr SetModified(ASBoolean modified) {
  Document* doc = CurrentDocument();
  if (doc == nullptr) return kBadParameterCode;
  doc->settings().modified = modified != 0;
  return kNoErr;
}

ASErr Sync() { return CurrentDocument() != nullptr ? kNoErr : kBadParameterCode; }

ASErr GetDocument(AIDocumentHandle* document) {
  if (document == nullptr) return kBadParameterCode;
  *document = reinterpret_cast<AIDocumentHandle>(Host::Current().CurrentDocumentHandle());
  return kNoErr;
}

ASErr GetDictionary(AIDictionaryRef* dictionary) {
  if (CurrentDocument() == nullptr || dictionary == nullptr) return kBadParameterCode;
  *dictionary = Host::Current().Service<DictionaryRefs>().Open(ArtId::None);
  return kNoErr;
}

struct TextReflow {
  int suspended = 0;
};
int& ReflowSuspensions() { return Host::Current().Service<TextReflow>().suspended; }

ASErr SuspendTextReflow() {
  if (CurrentDocument() == nullptr) return kBadParameterCode;
  ++ReflowSuspensions();
  return kNoErr;
}

ASErr ResumeTextReflow() {
  if (CurrentDocument() == nullptr || ReflowSuspensions() == 0) return kBadParameterCode;
  --ReflowSuspensions();
  return kNoErr;
}

ASErr Redraw() {
  if (CurrentDocument() == nullptr) return kBadParameterCode;
  DocumentRedraws& redraws = Host::Current().Service<DocumentRedraws>();
  if (redraws.redrawFault != 0) return redraws.redrawFault;
  ++redraws.count;
  return kNoErr;
}

// This document's text selected as text, as a new list of ranges; null when there is none.
ASErr GetTextSelection(ATETextRangesRef* ranges) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || ranges == nullptr) return kBadParameterCode;
  *ranges = nullptr;
  if (ASErr fault = Host::Current().Service<DocumentRedraws>().textSelectionFault) return fault;
#ifndef _WIN32  // the text engine is a Linux component: no text is selected there
  TextObject list{TextRefKind::Ranges};
  for (const TextSpan& s : CurrentTextSelection().Spans())
    if (doc->story(s.story) != nullptr) list.spans.push_back(s);
  if (!list.spans.empty()) *ranges = CurrentTextRefs().Make<ATETextRangesRef>(std::move(list));
#endif
  return kNoErr;
}

ASErr GetTextEditing(ASBoolean* editing) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || editing == nullptr) return kBadParameterCode;
  // Text is being edited while some of this document's text is selected as text: a story that
  // went with its last frame (or belongs to another document) takes its selection along.
  const std::vector<TextSpan>& spans = CurrentTextSelection().Spans();
  *editing = std::any_of(spans.begin(), spans.end(),
                         [doc](const TextSpan& s) { return doc->story(s.story) != nullptr; });
  return kNoErr;
}

ASErr GetScale(double* scale) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr || scale == nullptr) return kBadParameterCode;
  *scale = doc->state().scale;
  return kNoErr;
}

// The version-16 layout; versions 19 to 21 insert the scale at 4 and one function at 49, moving
// each from 4 on one further and from 48 on two.
template <int32_t V>
using DocumentLayout = std::conditional_t<V != 16, Inserts<kAIDocumentScalePosition19, 49>, Inserts<>>;
static_assert(kAIDocumentSuiteCount16 + DocumentLayout<19>::kCount == kAIDocumentSuiteCount19);

template <int32_t V>
std::vector<SPSuiteFn> DocumentTable() {
  constexpr bool later = V != 16;
  ServedTable<kName, V, AIDocumentSuite, DocumentLayout<V>> t;
  t.template Put<&AIDocumentSuite::Function0, GetRulerOrigin>()
      .template Put<&AIDocumentSuite::GetDocumentRulerUnits, GetNumber<&DocumentSettings::rulerUnits, 0, 5>>()
      .template Put<&AIDocumentSuite::SetDocumentRulerUnits, SetNumber<&DocumentSettings::rulerUnits, 0, 5>>()
      .template Put<&AIDocumentSuite::GetDocumentModified, GetModified>()
      .template Put<&AIDocumentSuite::SetDocumentModified, SetModified>()
      .template Put<&AIDocumentSuite::RedrawDocument, Redraw>()
      .template Put<&AIDocumentSuite::GetDocument, GetDocument>()
      .template Put<&AIDocumentSuite::GetDocumentDictionary, GetDictionary>()
      .template Put<&AIDocumentSuite::GetDocumentColorModel, GetNumber<&DocumentSettings::colorModel, 0, 2>>()
      .template Put<&AIDocumentSuite::SetDocumentColorModel, SetNumber<&DocumentSettings::colorModel, 0, 2>>()
      .template Put<&AIDocumentSuite::SyncDocument, Sync>()
      .template Put<&AIDocumentSuite::SuspendTextReflow, SuspendTextReflow>()
      .template Put<&AIDocumentSuite::ResumeTextReflow, ResumeTextReflow>()
      .template Put<&AIDocumentSuite::GetTextSelection, GetTextSelection>()
      .template Put<&AIDocumentSuite::GetTextEditingState, GetTextEditing>();
  if constexpr (later) t.template PutInserted<kAIDocumentScalePosition19, GetScale>();
  return t.Take();
}

}  // namespace

void InstallDocumentSuite(Host& host) {
  host.Suites().Offer(kAIDocumentSuite, 16, DocumentTable<16>());
  host.Suites().Offer(kAIDocumentSuite, 19, DocumentTable<19>());
  host.Suites().Offer(kAIDocumentSuite, 20, DocumentTable<20>());
  host.Suites().Offer(kAIDocumentSuite, 21, DocumentTable<21>());
}

}  // namespace simhost
