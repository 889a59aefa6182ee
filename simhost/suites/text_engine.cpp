#include "simhost/suites/text_engine.h"

#include <algorithm>

namespace simhost {

ATEStoryRef MakeStoryRef(StoryId story) {
  TextObject o{TextRefKind::Story};
  o.span.story = story;
  return CurrentTextRefs().Make<ATEStoryRef>(std::move(o));
}

ATETextRangeRef MakeRangeRef(TextSpan span) {
  TextObject o{TextRefKind::Range};
  o.span = span;
  return CurrentTextRefs().Make<ATETextRangeRef>(std::move(o));
}

ATETextFrameRef MakeFrameRef(ArtId frame) {
  TextObject o{TextRefKind::Frame};
  o.frame = frame;
  return CurrentTextRefs().Make<ATETextFrameRef>(std::move(o));
}

ATEFontRef MakeFontRef(const Font& font) {
  TextObject o{TextRefKind::Font};
  o.font = &font;
  return CurrentTextRefs().Make<ATEFontRef>(std::move(o));
}

ATEApplicationPaintRef MakePaintRef(const Color& color) {
  TextObject o{TextRefKind::Paint};
  o.paint = color;
  return CurrentTextRefs().Make<ATEApplicationPaintRef>(std::move(o));
}

ATECharFeaturesRef MakeCharFeaturesRef(CharFeatures features) {
  TextObject o{TextRefKind::CharFeatures};
  o.chars = std::move(features);
  return CurrentTextRefs().Make<ATECharFeaturesRef>(std::move(o));
}

ATEParaFeaturesRef MakeParaFeaturesRef(ParaFeatures features) {
  TextObject o{TextRefKind::ParaFeatures};
  o.paras = std::move(features);
  return CurrentTextRefs().Make<ATEParaFeaturesRef>(std::move(o));
}

Story* LiveStory(StoryId id) {
  Document* doc = CurrentDocument();
  return doc == nullptr ? nullptr : doc->story(id);
}

void Clamp(const Story& story, TextSpan& span) {
  auto size = static_cast<int32_t>(story.text.size());
  span.start = std::clamp(span.start, 0, size);
  span.end = std::clamp(span.end, span.start, size);
}

Art* LiveTextFrame(ArtId id) { return EditArtOf(ArtHandle(id), ArtKind::TextFrame); }

FrameLayout FrameLayoutOf(ArtId frame) {
  const Document* doc = CurrentDocument();
  if (doc == nullptr) return {};
  return LayOutFrame(*doc, frame, MachineFonts()).value_or(FrameLayout{});
}

}  // namespace simhost
