#include "simhost/document/label_sheet.h"

#include <cmath>
#include <numbers>

namespace simhost {

std::unique_ptr<Document> LabelSheet(size_t labels, const std::string& frameName) {
  std::unique_ptr<Document> doc = Document::New();
  PathStyle style;
  style.fillPaint = true;
  style.fill = Color::Cmyk(0, 0.2, 1, 0);
  style.strokePaint = true;
  style.stroke = Color::Gray(1);
  style.strokeWidth = 0.5;
  constexpr size_t kPerRow = 100;
  constexpr int kAnchors = 10;
  ArtId row = ArtId::None;
  const Art* first = nullptr;
  for (size_t i = 0; i < labels; ++i) {
    if (i % kPerRow == 0) {
      row = doc->NewArt(ArtKind::Group, Place::InsideBottom);
      doc->art(row)->name = "row";
    }
    ArtId id = doc->NewArt(ArtKind::Path, Place::InsideBottom, row);
    Art& a = *doc->art(id);
    a.name = "label";
    a.closed = true;
    if (first == nullptr) {
      a.style() = style;
      first = &a;
    } else {
      a.ShareStyle(*first);
    }
    const Point centre{20.0 * static_cast<double>(i % kPerRow) + 10, 20.0 * static_cast<double>(i / kPerRow) + 10};
    a.segments.reserve(kAnchors);
    for (int k = 0; k < kAnchors; ++k) {
      const double angle = 2 * std::numbers::pi * k / kAnchors;
      const double radius = k % 2 == 0 ? 8 : 6;
      a.segments.push_back(Segment::Corner(centre + Point{std::cos(angle), std::sin(angle)} * radius));
    }
  }
  ArtId frame = doc->NewTextFrame(TextType::Point, Place::InsideTop, ArtId::None);
  Art& text = *doc->art(frame);
  text.name = frameName;
  text.text().matrix = {1, 0, 0, 1, 10, -20};
  doc->story(text.text().story)->Insert(0, u"6 901234 567892", CharFeatures{});
  return doc;
}

}  // namespace simhost
