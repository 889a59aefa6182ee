// "AI Annotator Suite" 6 (sdk/suites/ai_annotator.h) over the host's annotators.
#include "sdk/suites/ai_annotator.h"

#include "simhost/suites/served.h"
#include "simhost/ui/annotators.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIAnnotatorSuite;

Annotators& All() { return Host::Current().Service<Annotators>(); }

ASErr AddAnnotator(SPPluginRef self, const char* name, AIAnnotatorHandle* annotator) {
  if (name == nullptr || annotator == nullptr) return kBadParameterCode;
  auto a = std::make_unique<AIAnnotatorOpaque>();
  a->name = name;
  a->plugin = self;
  *annotator = a.get();
  // The handle is the object's own address, read before the move empties `a`. Moving the
  // unique_ptr, or growing the vector later, leaves the object where it is, so the handle keeps
  // pointing at it. Names aren't compared, so two annotators may share one.
  All().all.push_back(std::move(a));
  return kNoErr;
}

// The answer points into the annotator's own string, so it lasts no longer than that annotator and
// its unchanged name.
ASErr GetAnnotatorName(AIAnnotatorHandle annotator, const char** name) {
  AIAnnotatorOpaque* a = All().Find(annotator);
  if (a == nullptr || name == nullptr) return kBadParameterCode;
  *name = a->name.c_str();
  return kNoErr;
}

ASErr GetAnnotatorActive(AIAnnotatorHandle annotator, ASBoolean* active) {
  AIAnnotatorOpaque* a = All().Find(annotator);
  if (a == nullptr || active == nullptr) return kBadParameterCode;
  *active = a->active;
  return kNoErr;
}

ASErr SetAnnotatorActive(AIAnnotatorHandle annotator, ASBoolean active) {
  AIAnnotatorOpaque* a = All().Find(annotator);
  if (a == nullptr) return kBadParameterCode;
  a->active = active != 0;
  return kNoErr;
}

// The rectangle is copied, so the caller may reuse its own at once. The view is recorded as given,
// without a check; what is required is a rectangle and an open document.
ASErr InvalAnnotationRect(AIDocumentViewHandle view, const AIRect* rect) {
  if (rect == nullptr || !Host::Current().HasDocument()) return kBadParameterCode;
  All().invalidations.push_back({view, *rect});
  All().dirtyViews.push_back(view);
  All().redrawPending = true;
  return kNoErr;
}

ASErr CountAnnotators(int32_t* count) {
  if (count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(All().all.size());
  return kNoErr;
}

ASErr GetNthAnnotator(int32_t index, AIAnnotatorHandle* annotator) {
  // Indexes count from 0 in the order of adding: with two annotators, 0 and 1 answer and 2 is
  // refused. The sign is tested before the cast to an unsigned type.
  if (annotator == nullptr || index < 0 || static_cast<size_t>(index) >= All().all.size()) return kBadParameterCode;
  *annotator = All().all[static_cast<size_t>(index)].get();
  return kNoErr;
}

}  // namespace

void InstallAnnotatorSuite(Host& host) {
  ServedTable<kName, kAIAnnotatorSuiteVersion, AIAnnotatorSuite> t;
  t.Put<&AIAnnotatorSuite::AddAnnotator, AddAnnotator>()
      .Put<&AIAnnotatorSuite::GetAnnotatorName, GetAnnotatorName>()
      .Put<&AIAnnotatorSuite::GetAnnotatorActive, GetAnnotatorActive>()
      .Put<&AIAnnotatorSuite::SetAnnotatorActive, SetAnnotatorActive>()
      .Put<&AIAnnotatorSuite::InvalAnnotationRect, InvalAnnotationRect>()
      .Put<&AIAnnotatorSuite::CountAnnotators, CountAnnotators>()
      .Put<&AIAnnotatorSuite::GetNthAnnotator, GetNthAnnotator>();
  host.Suites().Offer(kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, t.Take());
}

}  // namespace simhost
