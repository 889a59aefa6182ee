// "AI Text Frame Suite" 4: point, area and path text art (sdk/suites/ai_text_frame.h).
#include "sdk/suites/ai_text_frame.h"

#include <algorithm>
#include <cmath>

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"
#include "simhost/text/text_outlines.h"

namespace simhost {

namespace {

constexpr char kName[] = kAITextFrameSuite;

Art* FrameArt(AIArtHandle art) { return EditArtOf(art, ArtKind::TextFrame); }

ASErr NewPointText(int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIRealPoint anchor, AIArtHandle* out) {
  Document* doc = CurrentDocument();
  Place place;
  ArtId target;
  if (doc == nullptr || out == nullptr || (orientation != 0 && orientation != 1) || !std::isfinite(anchor.h) ||
      !std::isfinite(anchor.v) || !PaintTarget(*doc, paintOrder, prep, &place, &target))
    return kBadParameterCode;
  ArtId id = doc->NewTextFrame(TextType::Point, place, target);
  if (id == ArtId::None) return kBadParameterCode;
  Art& a = *doc->art(id);
  a.text().orientation = orientation;
  a.text().matrix = {1, 0, 0, 1, anchor.h, anchor.v};
  *out = ArtHandle(id);
  return kNoErr;
}

// Area and path text take the path's geometry; the path art goes.
ASErr NewPathText(TextType type, int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIArtHandle path,
                  double start, AIArtHandle baseFrame, ASBoolean append, AIArtHandle* out) {
  Document* doc = CurrentDocument();
  const Art* shape = LiveArt(path);
  Place place;
  ArtId target;
  if (doc == nullptr || out == nullptr || shape == nullptr || shape->kind() != ArtKind::Path ||
      shape->segments.empty() || (orientation != 0 && orientation != 1) || !(start >= 0 && start <= 1) ||
      (baseFrame != nullptr && FrameArt(baseFrame) == nullptr) || !PaintTarget(*doc, paintOrder, prep, &place, &target))
    return kBadParameterCode;
  std::vector<Segment> segments = shape->segments;
  bool closed = shape->closed;
  ArtId id = doc->NewTextFrame(type, place, target, baseFrame == nullptr ? ArtId::None : ArtIdOf(baseFrame), append);
  if (id == ArtId::None) return kBadParameterCode;
  Art& a = *doc->art(id);
  a.segments = std::move(segments);
  a.closed = closed;
  a.text().orientation = orientation;
  a.text().pathStart = start;
  // A path always lies in a container (only a mask's group has none), so it can always go.
  static_cast<void>(doc->Delete(ArtIdOf(path)));
  *out = ArtHandle(id);
  return kNoErr;
}

ASErr NewInPathText(int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIArtHandle path, AIArtHandle baseFrame,
                    ASBoolean append, AIArtHandle* out) {
  return NewPathText(TextType::InPath, paintOrder, prep, orientation, path, 0, baseFrame, append, out);
}

ASErr NewOnPathText(int16_t paintOrder, AIArtHandle prep, int16_t orientation, AIArtHandle path, double start,
                    AIArtHandle baseFrame, ASBoolean append, AIArtHandle* out) {
  return NewPathText(TextType::OnPath, paintOrder, prep, orientation, path, start, baseFrame, append, out);
}

ASErr GetType(AIArtHandle art, int16_t* type) {
  Art* a = FrameArt(art);
  if (a == nullptr || type == nullptr) return kBadParameterCode;
  *type = static_cast<int16_t>(a->text().type);
  return kNoErr;
}

ASErr GetOrientation(AIArtHandle art, int16_t* orientation) {
  Art* a = FrameArt(art);
  if (a == nullptr || orientation == nullptr) return kBadParameterCode;
  *orientation = a->text().orientation;
  return kNoErr;
}

ASErr SetOrientation(AIArtHandle art, int16_t orientation) {
  Art* a = FrameArt(art);
  if (a == nullptr || (orientation != 0 && orientation != 1)) return kBadParameterCode;
  a->text().orientation = orientation;
  return kNoErr;
}

ASErr GetATETextRange(AIArtHandle art, ATETextRangeRef* range) {
  Art* a = FrameArt(art);
  const Story* s = a == nullptr ? nullptr : LiveStory(a->text().story);
  if (s == nullptr || range == nullptr) return kBadParameterCode;
  *range = MakeRangeRef({a->text().story, 0, static_cast<int32_t>(s->text.size())});
  return kNoErr;
}

ASErr GetATETextFrame(AIArtHandle art, ATETextFrameRef* frame) {
  Art* a = FrameArt(art);
  if (a == nullptr || frame == nullptr) return kBadParameterCode;
  *frame = MakeFrameRef(a->id());
  return kNoErr;
}

ASErr GetAITextFrame(ATETextFrameRef frame, AIArtHandle* art) {
  TextObject* o = CurrentTextRefs().Find(frame, TextRefKind::Frame);
  if (o == nullptr || art == nullptr || LiveTextFrame(o->frame) == nullptr) return kBadParameterCode;
  *art = ArtHandle(o->frame);
  return kNoErr;
}

ASErr CreateOutline(AIArtHandle art, AIArtHandle* outline) {
  Art* a = FrameArt(art);
  if (a == nullptr || outline == nullptr) return kBadParameterCode;
  ArtId group = OutlineText(*CurrentDocument(), a->id(), Place::Above, a->id(), MachineFonts());
  if (group == ArtId::None) return kBadParameterCode;
  *outline = ArtHandle(group);
  return kNoErr;
}

ASErr Neighbour(AIArtHandle art, AIArtHandle* out, int step) {
  Art* a = FrameArt(art);
  const Story* s = a == nullptr ? nullptr : LiveStory(a->text().story);
  if (s == nullptr || out == nullptr) return kBadParameterCode;
  auto at = std::find(s->frames.begin(), s->frames.end(), a->id()) - s->frames.begin() + step;
  *out = at >= 0 && static_cast<size_t>(at) < s->frames.size() ? ArtHandle(s->frames[static_cast<size_t>(at)]) : nullptr;
  return kNoErr;
}

ASErr GetNextFrame(AIArtHandle art, AIArtHandle* next) { return Neighbour(art, next, 1); }
ASErr GetPreviousFrame(AIArtHandle art, AIArtHandle* previous) { return Neighbour(art, previous, -1); }

ASErr GetMatrix(AIArtHandle art, AIRealMatrix* matrix) {
  Art* a = FrameArt(art);
  if (a == nullptr || matrix == nullptr) return kBadParameterCode;
  *matrix = ToHostMatrix(a->text().type == TextType::Point ? a->text().matrix : Matrix{});
  return kNoErr;
}

ASErr SetMatrix(AIArtHandle art, const AIRealMatrix* matrix) {
  Art* a = FrameArt(art);
  Matrix m;
  if (a == nullptr || a->text().type != TextType::Point || !ReadHostMatrix(matrix, &m)) return kBadParameterCode;
  if (m.a * m.d - m.b * m.c == 0) return kBadParameterCode;  // would flatten the text to nothing
  a->text().matrix = m;
  return kNoErr;
}

ASErr IsFitting(AIArtHandle art, ASBoolean* fits) {
  Art* a = FrameArt(art);
  if (a == nullptr || fits == nullptr) return kBadParameterCode;
  *fits = !LayOutStory(*CurrentDocument(), a->text().story, MachineFonts()).overflows;
  return kNoErr;
}

}  // namespace

void InstallTextFrameSuite(Host& host) {
  constexpr int32_t V = kAITextFrameSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AITextFrameSuite>()
                          .Put<&AITextFrameSuite::NewPointText, NewPointText>()
                          .Put<&AITextFrameSuite::NewInPathText, NewInPathText>()
                          .Put<&AITextFrameSuite::NewOnPathText, NewOnPathText>()
                          .Put<&AITextFrameSuite::GetType, GetType>()
                          .Put<&AITextFrameSuite::GetOrientation, GetOrientation>()
                          .Put<&AITextFrameSuite::SetOrientation, SetOrientation>()
                          .Put<&AITextFrameSuite::GetATETextRange, GetATETextRange>()
                          .Put<&AITextFrameSuite::GetATETextFrame, GetATETextFrame>()
                          .Put<&AITextFrameSuite::GetAITextFrame, GetAITextFrame>()
                          .Put<&AITextFrameSuite::CreateOutline, CreateOutline>()
                          .Put<&AITextFrameSuite::GetNextFrame, GetNextFrame>()
                          .Put<&AITextFrameSuite::GetPreviousFrame, GetPreviousFrame>()
                          .Put<&AITextFrameSuite::GetMatrix, GetMatrix>()
                          .Put<&AITextFrameSuite::SetMatrix, SetMatrix>()
                          .Put<&AITextFrameSuite::IsFitting, IsFitting>()
                          .Take());
}

}  // namespace simhost
