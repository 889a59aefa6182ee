#include "simhost/text/layout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/utf8.h"
#include "simhost/document/bounds.h"
#include "simhost/document/frames.h"

namespace simhost {

namespace {

// outer ∘ inner.
Matrix Compose(const Matrix& outer, const Matrix& inner) { return Multiply(inner, outer); }
Matrix Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
Matrix Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
Matrix Rotate(double angle) { return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0}; }

bool IsIdeograph(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

char32_t CodePointAt(const std::u16string& text, size_t at, size_t* units) {
  char32_t u = text[at];
  if (pexa_utf8::IsHighSurrogate(u) && at + 1 < text.size() && pexa_utf8::IsLowSurrogate(text[at + 1])) {
    *units = 2;
    return pexa_utf8::CombineSurrogates(u, text[at + 1]);
  }
  *units = 1;
  return u;
}

// Characters of one font and style.
struct Piece {
  size_t start = 0, end = 0;
  const Font* font = nullptr;
  CharStyle style;
};

// A shaped glyph before it is placed: text-space offsets in points.
struct Shaped {
  uint32_t id = 0;
  size_t cluster = 0;
  double advance = 0, dx = 0, dy = 0;
  size_t piece = 0;
  bool breakAfter = false;  // a line may end after it
  bool space = false;       // hangs past the line's end
};

std::vector<Piece> Itemize(const Story& s, size_t from, size_t to, FontLibrary& fonts) {
  std::vector<Piece> pieces;
  for (size_t at = from; at < to;) {
    size_t units;
    char32_t cp = CodePointAt(s.text, at, &units);
    CharStyle style = Resolve(at < s.chars.size() ? s.chars[at] : CharFeatures{});
    const Font* font = &fonts.ForCharacter(fonts.Find(style.font), cp);
    if (pieces.empty() || pieces.back().font != font || !(pieces.back().style == style))
      pieces.push_back({at, at, font, style});
    at = std::min(to, at + units);
    pieces.back().end = at;
  }
  return pieces;
}

std::vector<Shaped> Shape(const Story& s, const std::vector<Piece>& pieces) {
  std::vector<Shaped> out;
  for (size_t p = 0; p < pieces.size(); ++p) {
    const Piece& piece = pieces[p];
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(s.text.data()), static_cast<int>(s.text.size()),
                        static_cast<unsigned>(piece.start), static_cast<int>(piece.end - piece.start));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(piece.font->shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    double em = piece.style.fontSize / piece.font->unitsPerEm();
    double h = em * piece.style.horizontalScale, v = em * piece.style.verticalScale;
    double tracking = piece.style.tracking / 1000.0 * piece.style.fontSize;
    for (unsigned i = 0; i < count; ++i) {
      Shaped g;
      g.id = info[i].codepoint;
      g.cluster = info[i].cluster;
      g.advance = pos[i].x_advance * h + tracking;
      g.dx = pos[i].x_offset * h;
      g.dy = pos[i].y_offset * v;
      g.piece = p;
      out.push_back(g);
    }
    hb_buffer_destroy(buffer);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    size_t units;
    char32_t c = CodePointAt(s.text, out[i].cluster, &units);
    out[i].space = c == U' ' || c == U'\t' || c == 0x3000;
    bool nextIdeograph = false;
    if (i + 1 < out.size()) nextIdeograph = IsIdeograph(CodePointAt(s.text, out[i + 1].cluster, &units));
    out[i].breakAfter = out[i].space || IsIdeograph(c) || nextIdeograph;
  }
  return out;
}

// The glyphs [from, to) of a paragraph that fit in `width` (all of them with no width): the
// end of the line, never before from + 1.
size_t BreakLine(const std::vector<Shaped>& glyphs, size_t from, std::optional<double> width) {
  if (!width) return glyphs.size();
  double x = 0;
  size_t lastBreak = 0;  // one past the last glyph a line may end after; 0: none yet
  for (size_t i = from; i < glyphs.size(); ++i) {
    if (!glyphs[i].space && x + glyphs[i].advance > *width + 1e-9 && i > from)
      return lastBreak != 0 ? lastBreak : i;
    x += glyphs[i].advance;
    if (glyphs[i].breakAfter) lastBreak = i + 1;
  }
  return glyphs.size();
}

struct LineMetrics {
  double ascent = 0, descent = 0, leading = 0;
};

LineMetrics Measure(const std::vector<Piece>& pieces, const std::vector<Shaped>& glyphs, size_t from, size_t to,
                    const CharStyle& empty, const Font& emptyFont) {
  LineMetrics m;
  auto add = [&m](const Font& f, const CharStyle& s) {
    m.ascent = std::max(m.ascent, f.ascent() * s.fontSize * s.verticalScale);
    m.descent = std::max(m.descent, f.descent() * s.fontSize * s.verticalScale);
    m.leading = std::max(m.leading, s.autoLeading ? s.fontSize * 1.2 : s.leading);
  };
  if (from == to) add(emptyFont, empty);
  for (size_t i = from; i < to; ++i) add(*pieces[glyphs[i].piece].font, pieces[glyphs[i].piece].style);
  return m;
}

// A polyline along a path with the arc length at each point.
struct PathWalk {
  std::vector<Point> points;
  std::vector<double> lengths;
  double total() const { return lengths.empty() ? 0 : lengths.back(); }
  // The point at arc length s and the direction there.
  Point At(double s, double* angle) const {
    size_t i = 1;
    while (i + 1 < points.size() && lengths[i] < s) ++i;
    Point a = points[i - 1], b = points[i];
    double span = lengths[i] - lengths[i - 1];
    double t = span > 0 ? (s - lengths[i - 1]) / span : 0;
    Point d = b - a;
    *angle = std::atan2(d.y, d.x);
    return a + d * t;
  }
};

PathWalk Walk(const Art& art) {
  PathWalk w;
  const auto& s = art.segments;
  if (s.size() < 2) return w;
  size_t curves = art.closed ? s.size() : s.size() - 1;
  w.points.push_back(s[0].p);
  w.lengths.push_back(0);
  for (size_t i = 0; i < curves; ++i) {
    Point p0 = s[i].p, p1 = s[i].out, p2 = s[(i + 1) % s.size()].in, p3 = s[(i + 1) % s.size()].p;
    for (int k = 1; k <= 64; ++k) {
      double t = k / 64.0, u = 1 - t;
      Point p{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
              u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
      w.lengths.push_back(w.lengths.back() + (p - w.points.back()).Length());
      w.points.push_back(p);
    }
  }
  return w;
}

class Flow {
 public:
  Flow(const Document& doc, const Story& story, FontLibrary& fonts, StoryLayout& out)
      : doc_(doc), story_(story), fonts_(fonts), out_(out) {}

  void Run() {
    for (ArtId id : story_.frames) {
      FrameLayout f;
      f.frame = id;
      f.start = f.end = position_;
      out_.frames.push_back(std::move(f));
    }
    frame_ = 0;
    StartFrame();
    size_t size = story_.text.size();
    while (position_ < size && frame_ < out_.frames.size()) {
      size_t ps, pe;
      story_.Paragraph(position_, &ps, &pe);
      if (!Paragraph(position_, pe)) break;
      position_ = pe;
    }
    if (size == 0 && frame_ < out_.frames.size()) EmptyLine();
    out_.overflows = position_ < size;
  }

 private:
  const Art& FrameArt() const { return *doc_.art(out_.frames[frame_].frame); }

  void StartFrame() {
    while (frame_ < out_.frames.size()) {
      const Art* a = doc_.art(out_.frames[frame_].frame);
      out_.frames[frame_].start = out_.frames[frame_].end = position_;
      if (a == nullptr) {
        ++frame_;
        continue;
      }
      firstLine_ = true;
      x_ = 0;
      if (a->text().type == TextType::InPath) {
        box_ = OutlineBounds(a->segments, true, {});
        if (!box_) {
          ++frame_;
          continue;
        }
      } else if (a->text().type == TextType::OnPath) {
        walk_ = Walk(*a);
        x_ = a->text().pathStart * walk_.total();
      }
      return;
    }
  }

  // Lays out the paragraph from `from` (its start) to `end`; false when the frames are full.
  bool Paragraph(size_t from, size_t end) {
    size_t contentEnd = end > from && EndsParagraph(story_.text[end - 1]) ? end - 1 : end;
    std::vector<Piece> pieces = Itemize(story_, from, contentEnd, fonts_);
    std::vector<Shaped> glyphs = Shape(story_, pieces);
    ParaFeatures para = story_.paras.empty() || from >= story_.paras.size() ? ParaFeatures{} : story_.paras[from];
    size_t g = 0;
    bool firstOfParagraph = true;
    do {
      if (!PlaceLine(pieces, glyphs, &g, from, end, contentEnd, para, firstOfParagraph)) {
        position_ = g == 0 ? from : g < glyphs.size() ? glyphs[g].cluster : contentEnd;
        return false;
      }
      firstOfParagraph = false;
    } while (g < glyphs.size());
    lastSpaceAfter_ = para.spaceAfter.value_or(0);
    return true;
  }

  bool PlaceLine(const std::vector<Piece>& pieces, const std::vector<Shaped>& glyphs, size_t* g, size_t paraStart,
                 size_t paraEnd, size_t contentEnd, const ParaFeatures& para, bool firstOfParagraph) {
    while (frame_ < out_.frames.size()) {
      size_t lineStart = *g == 0 ? paraStart : *g < glyphs.size() ? glyphs[*g].cluster : contentEnd;
      const Art& art = FrameArt();
      TextType type = art.text().type;
      double indent = para.startIndent.value_or(0) + (firstOfParagraph ? para.firstLineIndent.value_or(0) : 0);
      std::optional<double> width;
      if (type == TextType::InPath)
        width = std::max(0.0, box_->Width() - indent - para.endIndent.value_or(0));
      size_t to = type == TextType::OnPath ? glyphs.size() : BreakLine(glyphs, *g, width);
      CharStyle emptyStyle = Resolve(story_.chars.empty() ? CharFeatures{}
                                                           : story_.chars[std::min(lineStart, story_.chars.size() - 1)]);
      LineMetrics m = Measure(pieces, glyphs, *g, to, emptyStyle, fonts_.Find(emptyStyle.font));
      double baseline;
      if (firstLine_) {
        baseline = type == TextType::InPath ? box_->MaxY() - m.ascent : 0;
      } else {
        baseline = baseline_ - m.leading - (firstOfParagraph ? lastSpaceAfter_ + para.spaceBefore.value_or(0) : 0);
      }
      if (type == TextType::InPath && baseline - m.descent < box_->MinY() - 1e-9) {
        NextFrame();
        continue;
      }
      size_t lineEnd = to < glyphs.size() ? glyphs[to].cluster : paraEnd;
      TextLine line;
      line.start = lineStart;
      line.end = lineEnd;
      double lineWidth = 0;
      for (size_t i = *g; i < to; ++i)
        if (!(glyphs[i].space && i + 1 == to)) lineWidth += glyphs[i].advance;
      double x = type == TextType::OnPath ? x_ : indent;
      int32_t justification = para.justification.value_or(0);
      if (type == TextType::Point) {
        if (justification == 1) x = -lineWidth;
        if (justification == 2) x = -lineWidth / 2;
      } else if (type == TextType::InPath) {
        double room = *width - lineWidth;
        if (justification == 1) x += room;
        if (justification == 2) x += room / 2;
        x += box_->left;
      }
      bool overflowed = false;
      for (size_t i = *g; i < to; ++i) {
        const Shaped& s = glyphs[i];
        const Piece& piece = pieces[s.piece];
        if (line.runs.empty() || lastPiece_ != s.piece) {
          GlyphRun run;
          run.font = piece.font;
          run.style = piece.style;
          run.charStart = std::max(piece.start, lineStart);
          run.charCount = std::min({piece.end, contentEnd, lineEnd}) - run.charStart;
          line.runs.push_back(std::move(run));
          lastPiece_ = s.piece;
        }
        const CharStyle& st = piece.style;
        Matrix em = Scale(st.fontSize * st.horizontalScale, st.fontSize * st.verticalScale);
        PlacedGlyph pg;
        pg.id = s.id;
        pg.cluster = s.cluster;
        pg.advance = s.advance;
        if (type == TextType::OnPath) {
          if (x + s.advance > walk_.total() + 1e-9 || walk_.points.size() < 2) {
            // Past the path's end: this glyph and the rest go on in the next frame.
            line.end = s.cluster;
            if (!line.runs.empty() && line.runs.back().glyphs.empty()) line.runs.pop_back();
            for (GlyphRun& r : line.runs) r.charCount = std::min(r.charStart + r.charCount, s.cluster) - r.charStart;
            lastPiece_ = SIZE_MAX;
            Commit(std::move(line));
            *g = i;
            NextFrame();
            overflowed = true;
            break;
          }
          double angle;
          walk_.At(x + s.advance / 2, &angle);
          double unused;
          Point at = walk_.At(x, &unused);
          pg.toPage = Compose(Compose(Translate(at.x, at.y), Rotate(angle)),
                              Compose(Translate(s.dx, st.baselineShift + s.dy), em));
        } else {
          Matrix toText = Compose(Translate(x + s.dx, baseline + st.baselineShift + s.dy), em);
          pg.toPage = type == TextType::Point ? Compose(art.text().matrix, toText) : toText;
        }
        pg.origin = pg.toPage.Apply({0, 0});
        line.runs.back().glyphs.push_back(pg);
        x += s.advance;
      }
      if (overflowed) continue;
      lastPiece_ = SIZE_MAX;
      if (type == TextType::OnPath) x_ = x;
      baseline_ = baseline;
      firstLine_ = false;
      Commit(std::move(line));
      *g = to;
      return true;
    }
    return false;
  }

  void EmptyLine() {
    TextLine line;
    out_.frames[frame_].lines.push_back(line);
  }

  void Commit(TextLine line) {
    FrameLayout& f = out_.frames[frame_];
    if (f.lines.empty()) f.start = line.start;
    f.end = line.end;
    f.lines.push_back(std::move(line));
  }

  void NextFrame() {
    size_t at = out_.frames[frame_].end;
    ++frame_;
    position_ = std::max(position_, at);
    StartFrame();
  }

  const Document& doc_;
  const Story& story_;
  FontLibrary& fonts_;
  StoryLayout& out_;
  size_t frame_ = 0;
  size_t position_ = 0;
  bool firstLine_ = true;
  double baseline_ = 0;
  double lastSpaceAfter_ = 0;
  double x_ = 0;
  size_t lastPiece_ = SIZE_MAX;
  std::optional<Rect> box_;
  PathWalk walk_;
};

}  // namespace

StoryLayout LayOutStory(const Document& doc, StoryId id, FontLibrary& fonts) {
  StoryLayout out;
  const Story* story = doc.story(id);
  if (story == nullptr) return out;
  Flow(doc, *story, fonts, out).Run();
  return out;
}

std::optional<FrameLayout> LayOutFrame(const Document& doc, ArtId frame, FontLibrary& fonts) {
  const Art* a = doc.art(frame);
  if (a == nullptr || a->kind() != ArtKind::TextFrame) return std::nullopt;
  StoryLayout story = LayOutStory(doc, a->text().story, fonts);
  for (FrameLayout& f : story.frames)
    if (f.frame == frame) return std::move(f);
  return std::nullopt;
}

std::vector<std::vector<Segment>> GlyphOutline(const PlacedGlyph& glyph, const Font& font) {
  std::vector<std::vector<Segment>> paths;
  for (const GlyphContour& c : font.Outline(glyph.id)) {
    std::vector<Segment> path;
    Point start = glyph.toPage.Apply(c.start);
    path.push_back({start, start, start, true});
    for (size_t i = 0; i + 2 < c.cubics.size(); i += 3) {
      path.back().out = glyph.toPage.Apply(c.cubics[i]);
      Point in = glyph.toPage.Apply(c.cubics[i + 1]);
      Point end = glyph.toPage.Apply(c.cubics[i + 2]);
      path.push_back({end, in, end, true});
    }
    // The contour closes on its start: its last piece ends where it began.
    if (path.size() > 1 && path.back().p == path.front().p) {
      path.front().in = path.back().in;
      path.pop_back();
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<Point> GlyphBoxCorners(const FrameLayout& layout) {
  std::vector<Point> corners;
  for (const TextLine& line : layout.lines)
    for (const GlyphRun& run : line.runs) {
      double em = run.style.fontSize * run.style.horizontalScale;
      for (const PlacedGlyph& g : run.glyphs) {
        double w = em > 0 ? g.advance / em : 0;
        for (Point p : {Point{0, -run.font->descent()}, Point{w, -run.font->descent()}, Point{0, run.font->ascent()},
                        Point{w, run.font->ascent()}})
          corners.push_back(g.toPage.Apply(p));
      }
    }
  return corners;
}

std::optional<Rect> InkBounds(const FrameLayout& layout, size_t from, size_t to) {
  std::optional<Rect> box;
  for (const TextLine& line : layout.lines)
    for (const GlyphRun& run : line.runs)
      for (const PlacedGlyph& g : run.glyphs) {
        if (g.cluster < from || g.cluster >= to) continue;
        for (const auto& path : GlyphOutline(g, *run.font))
          if (auto r = OutlineBounds(path, true, {})) Unite(box, *r);
      }
  return box;
}

}  // namespace simhost
