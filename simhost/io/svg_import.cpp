/*
 * Turns SVG text into a Document with one artboard and one layer. Survey first walks the XML tree
 * to collect ids and style sheets and to set the copy limit; drawing then goes from Element
 * through Wrap and Content to the method for each kind of element, which calls Children again for
 * containers. Each step passes down the matrix from user space to the page, the inherited Style
 * and the nesting depth. Art is created front to back, because new art goes in behind its
 * siblings. Content that cannot be represented is counted or refused with a note, while excessive
 * nesting ends the import with an exception.
 */
#include "simhost/io/svg_import.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/utf8.h"
#include "simhost/document/bounds.h"
#include "simhost/document/frames.h"
#include "simhost/document/stroke_outline.h"
#include "simhost/io/base64.h"
#include "simhost/io/document_json.h"
#include "simhost/io/svg_color.h"
#include "simhost/io/svg_css.h"
#include "simhost/io/svg_files.h"
#include "simhost/io/svg_path_data.h"
#include "simhost/text/layout.h"

namespace simhost {

namespace {

// Coordinates beyond this many points are no page's: their art is left out, so that no product
// of them overflows later.
constexpr double kMaxCoordinate = 1e9;
// Strokes under a skewing transform are outlined only up to this many segments a path; longer
// ones keep the transform's mean width.
constexpr size_t kMaxOutlinedSegments = 20'000;

// Applies `inner` first and `outer` second. Compose(ctm, local) therefore maps a point from the
// local space into that of `ctm`, and longer chains read from the page inwards.
Matrix Compose(const Matrix& outer, const Matrix& inner) { return Multiply(inner, outer); }

// Absent when the matrix flattens the plane, as scale(0) does. The translation is the original one
// sent through the inverted linear part and negated, so that applying both matrices returns a
// point to its start.
std::optional<Matrix> Inverse(const Matrix& m) {
  double det = m.a * m.d - m.b * m.c;
  if (!std::isfinite(det) || det == 0) return std::nullopt;
  Matrix r{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
  r.tx = -(r.a * m.tx + r.c * m.ty);
  r.ty = -(r.b * m.tx + r.d * m.ty);
  return r;
}

bool Sane(double v) { return std::isfinite(v) && std::abs(v) <= kMaxCoordinate; }
bool Sane(Point p) { return Sane(p.x) && Sane(p.y); }
bool Sane(const Matrix& m) { return Sane(m.a) && Sane(m.b) && Sane(m.c) && Sane(m.d) && Sane(m.tx) && Sane(m.ty); }

// Whether the matrix keeps circles round (a rotation and one scale, mirrored or not).
bool KeepsCircles(const Matrix& m) {
  // Holds when a = d and b = -c, or, mirrored, when a = -d and b = c. {2, 0, 0, -2} passes by the
  // second pair, while {2, 0, 0, 1} fails both. The tolerance grows with the entries, so that
  // rounding in a composed matrix is forgiven at any scale.
  double norm = std::abs(m.a) + std::abs(m.b) + std::abs(m.c) + std::abs(m.d);
  double tolerance = 1e-9 * norm;
  return (std::abs(m.a - m.d) <= tolerance && std::abs(m.b + m.c) <= tolerance) ||
         (std::abs(m.a + m.d) <= tolerance && std::abs(m.b - m.c) <= tolerance);
}

// The largest factor by which the matrix stretches a length.
double LargestScale(const Matrix& m) {
  // This is the larger singular value of the linear part. For {2, 0, 0, 1}, p = 4, q = 1 and r =
  // 0, so the root is taken of 2.5 + 1.5 = 4, giving 2.
  double p = m.a * m.a + m.b * m.b, q = m.c * m.c + m.d * m.d, r = m.a * m.c + m.b * m.d;
  return std::sqrt((p + q) / 2 + std::sqrt((p - q) * (p - q) / 4 + r * r));
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// An element's name without a namespace prefix ("svg:rect" is a rect).
std::string_view LocalName(const pugi::xml_node& n) {
  // Other prefixes stay on the name, so an editor's private element with the local name "path" is
  // not drawn as a path. The view points into the node's own name and must not outlive the XML
  // document.
  std::string_view name = n.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos || name.substr(0, colon) != "svg" ? name : name.substr(colon + 1);
}

// The first number of a list, or `otherwise` when it starts with none.
double FirstNumber(std::string_view text, double otherwise) {
  std::vector<double> v = ParseSvgNumbers(text);
  return v.empty() ? otherwise : v[0];
}

// A length in user units (CSS pixels); `percentOf` for percentages, `em` the font size.
std::optional<double> Length(std::string_view text, double percentOf = 0, double em = 16) {
  std::string t = Trim(text);
  double v;
  // from_chars does not accept a leading plus sign, so it is stepped over here.
  const char* begin = t.data() + (t.starts_with('+') ? 1 : 0);
  auto [p, ec] = std::from_chars(begin, t.data() + t.size(), v);
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  // Whatever follows the number has to be a known unit in full. "10mm" gives 10 * 96 / 25.4, about
  // 37.8; "10 mm" is refused because the blank becomes part of the unit.
  std::string unit = Lower(std::string(p, static_cast<size_t>(t.data() + t.size() - p)));
  double scale;
  if (unit.empty() || unit == "px") scale = 1;
  else if (unit == "pt") scale = 4.0 / 3;
  else if (unit == "pc") scale = 16;
  else if (unit == "mm") scale = 96 / 25.4;
  else if (unit == "cm") scale = 96 / 2.54;
  else if (unit == "in") scale = 96;
  else if (unit == "q") scale = 96 / 25.4 / 4;
  else if (unit == "em") scale = em;
  else if (unit == "ex") scale = em / 2;
  else if (unit == "%") scale = percentOf / 100;
  else return std::nullopt;
  double out = v * scale;
  return std::isfinite(out) ? std::optional<double>(out) : std::nullopt;
}

// Functions combine from left to right, the last one acting on the point first: under
// "translate(10,0) scale(2)" the point (1, 0) goes to (2, 0) and then to (12, 0). A function with
// an unknown name or too few numbers contributes the default matrix. A missing parenthesis ends
// the reading and keeps what came before it.
Matrix ParseTransform(std::string_view text) {
  Matrix m;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('(', i);
    if (open == std::string_view::npos) break;
    size_t close = text.find(')', open);
    if (close == std::string_view::npos) break;
    std::string name = Trim(text.substr(i, open - i));
    if (!name.empty() && name.front() == ',') name = Trim(name.substr(1));
    std::vector<double> a = ParseSvgNumbers(text.substr(open + 1, close - open - 1));
    Matrix t;
    // Stands in for optional arguments: "scale(2)" scales both axes by 2, and "translate(5)"
    // leaves y alone.
    auto arg = [&](size_t k, double otherwise) { return k < a.size() ? a[k] : otherwise; };
    if (name == "matrix" && a.size() == 6) {
      t = {a[0], a[1], a[2], a[3], a[4], a[5]};
    } else if (name == "translate" && !a.empty()) {
      t = {1, 0, 0, 1, a[0], arg(1, 0)};
    } else if (name == "scale" && !a.empty()) {
      t = {a[0], 0, 0, arg(1, a[0]), 0, 0};
    } else if (name == "rotate" && !a.empty()) {
      double r = a[0] * M_PI / 180, cx = arg(1, 0), cy = arg(2, 0);
      Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      // Moves the centre to the origin, turns, and moves it back. Without a centre in the
      // arguments both moves are zero.
      t = Compose(Compose(Matrix{1, 0, 0, 1, cx, cy}, rot), Matrix{1, 0, 0, 1, -cx, -cy});
    } else if (name == "skewX" && !a.empty()) {
      t = {1, 0, std::tan(a[0] * M_PI / 180), 1, 0, 0};
    } else if (name == "skewY" && !a.empty()) {
      t = {1, std::tan(a[0] * M_PI / 180), 0, 1, 0, 0};
    }
    m = Compose(m, t);
    i = close + 1;
  }
  return m;
}

// The matrix from a viewBox to a viewport of width x height at 0, 0 (preserveAspectRatio).
Matrix ViewBoxMatrix(const std::vector<double>& box, std::string_view aspect, double width, double height) {
  // The box's width and height must be above zero, which the callers check. For the box 0 0 100 50
  // in a viewport of 200 x 200, sx is 2 and sy is 4; "meet" takes 2, which leaves 100 units of
  // spare height, and YMid moves the content down by 50.
  double sx = width / box[2], sy = height / box[3];
  std::istringstream words{std::string(aspect)};
  // Reading a word that is not there leaves the string unchanged, so these defaults hold for an
  // empty attribute or one with the alignment alone.
  std::string align = "xMidYMid", meetOrSlice = "meet";
  words >> align;
  if (align == "defer") words >> align;
  words >> meetOrSlice;
  if (align != "none") {
    double s = meetOrSlice == "slice" ? std::max(sx, sy) : std::min(sx, sy);
    sx = sy = s;
  }
  double tx = -box[0] * sx, ty = -box[1] * sy;
  double spareX = width - box[2] * sx, spareY = height - box[3] * sy;
  if (align.find("xMid") != std::string::npos) tx += spareX / 2;
  if (align.find("xMax") != std::string::npos) tx += spareX;
  if (align.find("YMid") != std::string::npos) ty += spareY / 2;
  if (align.find("YMax") != std::string::npos) ty += spareY;
  return {sx, 0, 0, sy, tx, ty};
}

using Properties = std::map<std::string, std::string>;

std::string Get(const Properties& p, const char* key) {
  auto it = p.find(key);
  // A missing property and a blank one both give an empty string, which callers treat as not set.
  return it == p.end() ? "" : Trim(it->second);
}

std::string Href(const pugi::xml_node& n) {
  return Trim(n.attribute("xlink:href") ? n.attribute("xlink:href").value() : n.attribute("href").value());
}

bool ValidPaint(const std::string& v) {
  std::string t = Lower(Trim(v));
  // For url( the prefix alone is tested, since whether the reference leads anywhere is settled in
  // Paint. A value that fails this test leaves the inherited paint in place.
  return t == "none" || t == "currentcolor" || t.rfind("url(", 0) == 0 || t == "context-fill" ||
         t == "context-stroke" || ParseSvgColor(t).has_value();
}

// The properties that pass from an element to its children, as far as the host models them.
struct Style {
  std::string fill = "black";
  std::string stroke = "none";
  std::string color = "black";
  double fillOpacity = 1;
  double strokeOpacity = 1;
  double strokeWidth = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 4;
  std::vector<double> dash;
  double dashOffset = 0;
  bool evenOdd = false;
  bool clipEvenOdd = false;
  std::string fontFamily = "DejaVu Sans";
  double fontSize = 16;
  bool visible = true;
  bool bold = false;
  int32_t anchor = 0;  // the text's justification: 0 start, 1 end, 2 middle
  bool preserveSpace = false;
};

Style Inherit(const Style& parent, const Properties& p) {
  // Starts as a copy of the parent, so a property that is missing, blank or "inherit" keeps the
  // parent's value. Properties that belong to one element alone, such as opacity, transform,
  // clip-path and mask, are not handled here; Opacity, Element and Wrap read them.
  Style s = parent;
  auto get = [&](const char* k) -> std::optional<std::string> {
    auto it = p.find(k);
    if (it == p.end()) return std::nullopt;
    std::string v = Trim(it->second);
    if (v == "inherit" || v.empty()) return std::nullopt;
    return v;
  };
  auto opacity = [](const std::string& v, double otherwise) {
    std::string t = Trim(v);
    double x = t.ends_with("%") ? FirstNumber(t, otherwise * 100) / 100 : FirstNumber(t, otherwise);
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : otherwise;
  };
  if (auto v = get("fill"); v && ValidPaint(*v)) s.fill = *v;
  if (auto v = get("stroke"); v && ValidPaint(*v)) s.stroke = *v;
  if (auto v = get("color"); v && ParseSvgColor(*v)) s.color = *v;
  if (auto v = get("fill-opacity")) s.fillOpacity = opacity(*v, s.fillOpacity);
  if (auto v = get("stroke-opacity")) s.strokeOpacity = opacity(*v, s.strokeOpacity);
  // Comes before the stroke properties, because their em lengths use the size set here. The font
  // size itself measures em and percentages against the parent's: "50%" under a parent of 16 gives
  // 8.
  if (auto v = get("font-size")) {
    std::string t = Lower(*v);
    static const std::map<std::string, double> kKeywords = {{"xx-small", 9}, {"x-small", 10}, {"small", 13},
                                                            {"medium", 16}, {"large", 18},    {"x-large", 24},
                                                            {"xx-large", 32}};
    if (auto k = kKeywords.find(t); k != kKeywords.end()) s.fontSize = k->second;
    else if (auto len = Length(t, parent.fontSize, parent.fontSize); len && *len >= 0 && *len <= 1e6) s.fontSize = *len;
  }
  if (auto v = get("stroke-width"))
    if (auto w = Length(*v, 100, s.fontSize); w && *w >= 0) s.strokeWidth = *w;
  if (auto v = get("stroke-linecap")) s.cap = *v == "round" ? LineCap::Round : *v == "square" ? LineCap::Projecting : LineCap::Butt;
  if (auto v = get("stroke-linejoin"))
    s.join = *v == "round" ? LineJoin::Round : *v == "bevel" ? LineJoin::Bevel : LineJoin::Miter;
  if (auto v = get("stroke-miterlimit")) s.miterLimit = FirstNumber(*v, 4);
  if (auto v = get("stroke-dasharray")) {
    s.dash.clear();
    if (*v != "none") {
      std::string list = *v;
      std::replace(list.begin(), list.end(), ',', ' ');
      std::istringstream words(list);
      for (std::string w; words >> w;) {
        auto len = Length(w, 100, s.fontSize);
        // One unreadable or negative length discards the whole list, which makes the line solid.
        if (!len || *len < 0) {
          s.dash.clear();
          break;
        }
        s.dash.push_back(*len);
      }
      if (s.dash.size() % 2 == 1) s.dash.insert(s.dash.end(), s.dash.begin(), s.dash.end());
    }
  }
  if (auto v = get("stroke-dashoffset")) s.dashOffset = Length(*v, 100, s.fontSize).value_or(0);
  if (auto v = get("fill-rule")) s.evenOdd = *v == "evenodd";
  if (auto v = get("clip-rule")) s.clipEvenOdd = *v == "evenodd";
  if (auto v = get("font-family")) {
    // The first family of the list is taken and its quotes removed. The generic names map to the
    // DejaVu faces.
    std::string f = Trim(v->substr(0, v->find(',')));
    std::erase(f, '\'');
    std::erase(f, '"');
    if (f == "sans-serif") f = "DejaVu Sans";
    if (f == "serif") f = "DejaVu Serif";
    if (f == "monospace") f = "DejaVu Sans Mono";
    if (!f.empty()) s.fontFamily = f;
  }
  if (auto v = get("font-weight")) {
    double w = FirstNumber(*v, 400);
    s.bold = *v == "bold" || *v == "bolder" || (*v != "normal" && *v != "lighter" && w >= 600);
  }
  if (auto v = get("visibility")) s.visible = *v != "hidden" && *v != "collapse";
  if (auto v = get("text-anchor")) s.anchor = *v == "end" ? 1 : *v == "middle" ? 2 : 0;
  if (auto v = get("xml:space")) s.preserveSpace = *v == "preserve";
  return s;
}

double Opacity(const Properties& p) {
  std::string t = Get(p, "opacity");
  if (t.empty()) return 1;
  double x = t.ends_with("%") ? FirstNumber(t, 100) / 100 : FirstNumber(t, 1);
  return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 1;
}

struct Painted {
  Color color;
  double alpha = 1;
};

// Raised when the file nests deeper than a document holds.
struct TooDeep {};

// Draws one file. Run moves doc_ out at its end, so an instance serves for a single call. The XML
// document must outlive the instance, because ids_ and expanding_ hold handles to its nodes.
class Importer {
 public:
  Importer(std::string folder, std::vector<std::string>* notes) : folder_(std::move(folder)), notes_(notes) {}

  std::unique_ptr<Document> Run(const pugi::xml_document& xml) {
    pugi::xml_node root = xml.document_element();
    if (!root || LocalName(root) != "svg") throw DocumentFormatError("not an SVG file: its root is no <svg> element");
    // Has to come first: the cascade of the root already needs the style sheets, and drawing needs
    // the ids and the copy limit.
    Survey(root);
    const Properties rootProperties = sheet_.Cascade(root);
    std::vector<double> box = ParseSvgNumbers(Get(rootProperties, "viewBox"));
    bool hasBox = box.size() == 4 && box[2] > 0 && box[3] > 0 && Sane(box[0]) && Sane(box[1]) && Sane(box[2]) &&
                  Sane(box[3]);
    // Percentages measure against the view box, so width="100%" gives the box's width. A value of
    // zero or less, or above 1e7, is noted and replaced by the box's side, which is 0 without a
    // box.
    auto side = [&](const char* name, double fromBox) {
      auto v = Length(Get(rootProperties, name), fromBox);
      if (v && !(*v > 0 && *v <= 1e7)) {
        Leave("page sizes out of range (the page is the view box, else a letter page)");
        v.reset();
      }
      return v.value_or(fromBox);
    };
    double width = side("width", hasBox ? box[2] : 0), height = side("height", hasBox ? box[3] : 0);
    // One missing side replaces both, so a page never pairs a given width with the default height.
    if (!(width > 0) || !(height > 0)) width = 612, height = 792;
    Matrix view;
    if (hasBox) view = ViewBoxMatrix(box, Get(rootProperties, "preserveAspectRatio"), width, height);
    viewport_ = hasBox ? Point{box[2], box[3]} : Point{width, height};
    doc_ = std::make_unique<Document>();
    doc_->artboards().push_back({"Artboard 1", {0, height, width, 0}});
    doc_->rulerOrigin() = {0, height};
    LayerId layer = doc_->AddLayer("Layer 1", 0);
    const ArtId layerGroup = doc_->layer(layer)->group;
    Style style = Inherit(Style{}, rootProperties);
    // The leftmost matrix turns SVG's y, which grows downwards, into the page's, which grows
    // upwards. On a page 792 high the point (10, 20) lands on (10, 772). The view box mapping and
    // then the root's own transform lie inside that flip.
    Matrix ctm = Compose(Compose(Matrix{1, 0, 0, -1, 0, height}, view), ParseTransform(Get(rootProperties, "transform")));
    try {
      // The root's own opacity, clip path and mask go on a group of its content.
      NoteUnmodelled(rootProperties);
      // The layer's group stays plain, so opacity, clip and mask of the root need a group of their
      // own. Without them the content goes straight into the layer and saves a level of nesting.
      bool wrapped = Opacity(rootProperties) < 1 || !Get(rootProperties, "clip-path").empty() ||
                     !Get(rootProperties, "mask").empty();
      if (wrapped) {
        Wrap(root, rootProperties, style, ctm, layerGroup, 1, [&](ArtId into, int depth) {
          ArtId g = NewContainer(ArtKind::Group, into, depth);
          Children(root, g, ctm, style, depth + 1);
          return g;
        });
      } else {
        Children(root, layerGroup, ctm, style, 1);
      }
    } catch (const TooDeep&) {
      // TooDeep is thrown from anywhere in the recursion. It is turned into the error callers
      // expect, and the half-built document goes with the importer.
      throw DocumentFormatError("the SVG nests its elements deeper than the " + std::to_string(kMaxArtDepth) +
                                " levels a document holds");
    }
    if (copiesLeftOut_ > 0)
      Leave("copies beyond the " + std::to_string(copyLimit_) + " that <use> elements and masks may draw in this file",
            copiesLeftOut_);
    // These totals follow the refused references, which Refuse added to the list during drawing.
    // The map keeps one line for each reason, in alphabetical order.
    if (notes_ != nullptr)
      for (const auto& [what, count] : leftOut_) notes_->push_back("svg import: left out " + what + ": " + std::to_string(count));
    return std::move(doc_);
  }

 private:
  // One walk over the file before anything is drawn, without recursion: refuses a nesting
  // deeper than kMaxSvgDepth, and collects the elements by id and the style sheets.
  void Survey(const pugi::xml_node& root) {
    // Goes down to the first child, else along to the next sibling, else up until an ancestor has
    // one, with `depth` kept in step. Excessive nesting is found here without using the call
    // stack, before any method recurses over the tree.
    int depth = 1;
    pugi::xml_node n = root;
    while (n) {
      if (n.type() == pugi::node_element) {
        if (depth > kMaxSvgDepth)
          throw DocumentFormatError("the SVG nests its elements deeper than " + std::to_string(kMaxSvgDepth) +
                                    " levels");
        ++fileElements_;
        // emplace keeps the first entry, so of several elements with one id the first in the file
        // is the one references reach.
        if (const char* id = n.attribute("id").value(); *id != 0) ids_.emplace(id, n);
        if (LocalName(n) == "style") {
          std::string type = Lower(Trim(n.attribute("type").value()));
          if (type.empty() || type == "text/css") {
            std::string text;
            // A style element may mix plain text and CDATA sections; the pieces are joined before
            // parsing, because a rule may run across them.
            for (const pugi::xml_node& t : n.children())
              if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) text += t.value();
            sheet_.Add(text);
          }
        }
      }
      if (n.type() == pugi::node_element && n.first_child()) {
        n = n.first_child();
        ++depth;
        continue;
      }
      while (n && n != root && !n.next_sibling()) {
        n = n.parent();
        --depth;
      }
      if (!n || n == root) break;
      n = n.next_sibling();
    }
    // The limit grows with the size of the file. It is needed because <use> multiplies: ten groups
    // that each show the previous one twice draw 2^10 = 1024 copies of the first.
    copyLimit_ = fileElements_ * kSvgCopiesPerElement + kSvgExtraCopies;
    if (sheet_.SkippedSelectors() > 0) Leave("style sheet selectors this reader does not match", sheet_.SkippedSelectors());
  }

  // Counts are merged by their exact text, so callers pass the same wording for the same reason
  // and keep ids or values out of it.
  void Leave(const std::string& what, size_t count = 1) { leftOut_[what] += count; }
  void Refuse(const std::string& href, const std::string& why) {
    if (notes_ == nullptr) return;
    // Long references are cut to 80 bytes, which keeps an embedded data: image from filling the
    // note.
    std::string shown = href.size() > 80 ? href.substr(0, 80) + "..." : href;
    notes_->push_back("svg import: refused the reference \"" + shown + "\": " + why);
  }

  // Properties the model has no place for, noted once per element that uses them.
  void NoteUnmodelled(const Properties& p) {
    if (std::string f = Get(p, "filter"); !f.empty() && f != "none") Leave("filters");
    for (const char* m : {"marker-start", "marker-mid", "marker-end", "marker"})
      if (std::string v = Get(p, m); !v.empty() && v != "none") {
        Leave("markers");
        // An element with several marker properties is counted once.
        break;
      }
    if (std::string b = Get(p, "mix-blend-mode"); !b.empty() && b != "normal") Leave("blend modes");
  }

  // A container of `kind` inside `into`, whose art nests `depth` deep; throws TooDeep beyond
  // what a document holds.
  ArtId NewContainer(ArtKind kind, ArtId into, int depth) {
    // The container itself lies at `depth` and its children one level deeper, so that deeper level
    // is what has to fit. Callers add one to `depth` for each container they put between the
    // element and its art.
    if (depth + 1 > kMaxArtDepth) throw TooDeep{};
    return doc_->NewArt(kind, Place::InsideBottom, into);
  }

  // The children, each in front of those before it: created last to first, each added behind
  // the others, so that every addition takes constant time.
  void Children(const pugi::xml_node& n, ArtId container, const Matrix& ctm, const Style& style, int depth) {
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) Element(c, container, ctm, style, depth);
  }

  // The element referred to by "url(#id)" in a property (or by "#id"), when it is of `kind`.
  pugi::xml_node Referred(const std::string& value, std::string_view kind) {
    // A null node means that there is nothing to apply, and Wrap then draws the element without
    // the clip or mask. A reference outside the file is refused by name, while one to a missing
    // element or one of another kind is just counted.
    std::string v = Trim(value);
    if (v.empty() || v == "none") return {};
    std::string id;
    if (v.rfind("url(", 0) == 0) {
      size_t close = v.find(')');
      id = Trim(v.substr(4, close == std::string::npos ? std::string::npos : close - 4));
      if (id.size() >= 2 && (id[0] == '"' || id[0] == '\'')) id = id.substr(1, id.size() - 2);
    } else {
      id = v;
    }
    if (id.empty() || id[0] != '#') {
      Refuse(id, "only references inside the file are followed");
      return {};
    }
    auto it = ids_.find(id.substr(1));
    if (it == ids_.end() || LocalName(it->second) != kind) {
      Leave(std::string("references to missing <") + std::string(kind) + "> elements");
      return {};
    }
    return it->second;
  }

  // True while the node is being drawn further up the call chain. Drawing it again inside itself
  // would not end.
  bool Expanding(const pugi::xml_node& n) const { return std::find(expanding_.begin(), expanding_.end(), n) != expanding_.end(); }

  void Element(const pugi::xml_node& n, ArtId container, const Matrix& parentCtm, const Style& parent, int depth) {
    if (n.type() != pugi::node_element) return;
    // Counts elements only while a <use> or mask is being expanded, so the file's own elements are
    // free. The test stands before the cascade, which leaves little work for each copy beyond the
    // limit.
    if (!expanding_.empty() && ++copies_ > copyLimit_) {
      ++copiesLeftOut_;
      return;
    }
    std::string_view name = LocalName(n);
    static const std::set<std::string_view, std::less<>> kDrawn = {
        "g", "a", "svg", "switch", "use", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "text", "image"};
    static const std::set<std::string_view, std::less<>> kNoted = {"foreignObject", "video", "audio", "iframe", "canvas"};
    // Definitions such as <defs>, <symbol> and gradients end here without a note: they show
    // through references alone. The second set holds elements that would have drawn something, so
    // leaving them out is reported.
    if (kDrawn.count(name) == 0) {
      if (kNoted.count(name) != 0) Leave("<" + std::string(name) + "> elements");
      return;
    }
    Properties p = sheet_.Cascade(n);
    if (Get(p, "display") == "none") return;
    Style st = Inherit(parent, p);
    // The element's transform lies inside the parent's matrix. The same `ctm` then serves its
    // content, clip path and mask, whose coordinates are all in the element's user space.
    Matrix ctm = Compose(parentCtm, ParseTransform(Get(p, "transform")));
    NoteUnmodelled(p);
    Wrap(n, p, st, ctm, container, depth, [&](ArtId into, int at) { return Content(n, name, p, st, ctm, into, at); });
  }

  // Makes an element's art with `content(into, depth)` and puts its name, opacity, visibility,
  // mask and clip path on it. The clip path makes a clip group around the art.
  template <class Content>
  ArtId Wrap(const pugi::xml_node& n, const Properties& p, const Style& st, const Matrix& ctm, ArtId container,
             int depth, Content content) {
    // The order matters: the clip group is made first so that the art can be created inside it,
    // then the art, and last the mask and clip path, which may need the finished art's box for
    // their units. The lambda gets the container to use and a depth that already counts the clip
    // group.
    pugi::xml_node clip = Referred(Get(p, "clip-path"), "clipPath");
    pugi::xml_node mask = Referred(Get(p, "mask"), "mask");
    if (mask && Expanding(mask)) {
      Leave("masks used inside themselves");
      mask = {};
    }
    ArtId into = container;
    ArtId clipGroup = ArtId::None;
    if (clip) {
      clipGroup = NewContainer(ArtKind::Group, container, depth);
      doc_->art(clipGroup)->clipped = true;
      into = clipGroup;
    }
    ArtId made = content(into, depth + (clip ? 1 : 0));
    if (made == ArtId::None) {
      // The clip group was made just now inside its container, so it can always go.
      if (clipGroup != ArtId::None) static_cast<void>(doc_->Delete(clipGroup));
      return ArtId::None;
    }
    Art& a = *doc_->art(made);
    if (const char* id = n.attribute("id").value(); *id != 0) a.name = id;
    // Shapes and text fold the element's opacity into their paint's.
    std::string_view name = LocalName(n);
    // Shape and Text have already multiplied the element's opacity with that of their paint.
    // Setting it here again would overwrite that product.
    bool paintsItself = name != "g" && name != "a" && name != "svg" && name != "switch" && name != "use" &&
                        name != "image";
    if (!paintsItself) a.opacity = Opacity(p);
    // Visibility is inherited, and a child of a hidden group may turn itself visible again, so the
    // flag is not put on containers.
    if (!st.visible && !a.IsContainer()) a.hidden = true;
    if (mask) Mask(mask, made, ctm, depth + (clip ? 1 : 0));
    if (clip) Clip(clip, clipGroup, ctm, made);
    // The caller gets the outermost art, which is the clip group when there is one.
    return clip ? clipGroup : made;
  }

  // Returns the one piece of art that stands for the element, so that Wrap can name, mask and clip
  // it, or None when nothing was drawn.
  ArtId Content(const pugi::xml_node& n, std::string_view name, const Properties& p, const Style& st,
                const Matrix& ctm, ArtId into, int depth) {
    double opacity = Opacity(p);
    if (name == "g" || name == "a") {
      ArtId g = NewContainer(ArtKind::Group, into, depth);
      Children(n, g, ctm, st, depth + 1);
      return g;
    }
    if (name == "svg") return Viewport(n, p, n, st, ctm, into, depth, "", "");
    if (name == "switch") {
      ArtId g = NewContainer(ArtKind::Group, into, depth);
      // The first child element whose conditions hold is the one shown, and the search ends there
      // even if it draws nothing.
      for (const pugi::xml_node& c : n.children())
        if (c.type() == pugi::node_element && ConditionsHold(c)) {
          Element(c, g, ctm, st, depth + 1);
          break;
        }
      return g;
    }
    if (name == "use") return Use(n, p, st, ctm, into, depth);
    if (name == "path") return Shape(ParseSvgPathData(Get(p, "d")), into, ctm, st, opacity, depth);
    if (name == "text") return Text(n, p, st, ctm, into, opacity, depth);
    if (name == "image") return Image(n, p, ctm, into);
    // What remains of the names Element lets through are the basic shapes.
    return Shape(BasicShape(name, p, st), into, ctm, st, opacity, depth);
  }

  // The conditional attributes of a <switch>'s child: no extension is known; a language list
  // holds when it names English.
  static bool ConditionsHold(const pugi::xml_node& c) {
    if (pugi::xml_attribute ext = c.attribute("requiredExtensions")) {
      if (!Trim(ext.value()).empty()) return false;
    }
    if (pugi::xml_attribute lang = c.attribute("systemLanguage")) {
      std::string list = Lower(lang.value());
      std::replace(list.begin(), list.end(), ',', ' ');
      std::istringstream words(list);
      bool english = false;
      // "de, en-US" holds and "enm" does not. A list that is present but empty names no language
      // and fails.
      for (std::string w; words >> w;) english = english || w == "en" || w.rfind("en-", 0) == 0;
      if (!english) return false;
    }
    return true;
  }

  // A new viewport: a nested <svg>, or a <symbol> or <svg> that a <use> shows (`width` and
  // `height` then come from the use). Its content is clipped to it unless its overflow shows.
  ArtId Viewport(const pugi::xml_node& n, const Properties& p, const pugi::xml_node& content, const Style& st,
                 const Matrix& ctm, ArtId into, int depth, const std::string& useWidth, const std::string& useHeight) {
    // Position and size measure percentages against the enclosing viewport_, so they are read
    // before it is replaced. A symbol has no position of its own here.
    bool symbol = LocalName(n) == "symbol";
    double x = symbol ? 0 : Length(Get(p, "x"), viewport_.x).value_or(0);
    double y = symbol ? 0 : Length(Get(p, "y"), viewport_.y).value_or(0);
    // The size given on the <use> goes before the element's own; with neither, or with "auto", the
    // viewport fills the enclosing one.
    std::string ws = useWidth.empty() ? Get(p, "width") : useWidth, hs = useHeight.empty() ? Get(p, "height") : useHeight;
    double w = ws.empty() || ws == "auto" ? viewport_.x : Length(ws, viewport_.x).value_or(viewport_.x);
    double h = hs.empty() || hs == "auto" ? viewport_.y : Length(hs, viewport_.y).value_or(viewport_.y);
    if (!(w > 0) || !(h > 0) || !Sane(w) || !Sane(h)) return ArtId::None;
    std::vector<double> box = ParseSvgNumbers(Get(p, "viewBox"));
    bool hasBox = box.size() == 4 && box[2] > 0 && box[3] > 0;
    Matrix inner = Compose(ctm, Matrix{1, 0, 0, 1, x, y});
    if (hasBox) inner = Compose(inner, ViewBoxMatrix(box, Get(p, "preserveAspectRatio"), w, h));
    std::string overflow = Get(p, "overflow");
    // An overflow that is not set clips too. The clipped group then holds two things, the clipping
    // rectangle and a second group for the content, which is why the children go two levels down
    // and not one.
    bool clips = overflow != "visible" && overflow != "auto";
    ArtId outer = NewContainer(ArtKind::Group, into, depth);
    ArtId g = outer;
    if (clips) {
      doc_->art(outer)->clipped = true;
      g = NewContainer(ArtKind::Group, outer, depth + 1);
    }
    // Inside the new viewport, percentages measure against its view box. The old value is put back
    // for the siblings that are drawn next.
    Point saved = viewport_;
    viewport_ = hasBox ? Point{box[2], box[3]} : Point{w, h};
    Children(content, g, inner, st, depth + (clips ? 2 : 1));
    viewport_ = saved;
    // Composed with `ctm` and not `inner`: the rectangle is the viewport itself, at x, y in the
    // outer space, before the view box scales anything. The unit square's corner (1, 1) goes to (x
    // + w, y + h).
    if (clips) AddClipRect(outer, Compose(ctm, Matrix{w, 0, 0, h, x, y}));
    return outer;
  }

  // A rectangle clipping path (the unit square under `m`) at the front of a clip group.
  void AddClipRect(ArtId clipGroup, const Matrix& m) {
    std::vector<Segment> square;
    for (Point q : {Point{0, 0}, Point{1, 0}, Point{1, 1}, Point{0, 1}}) square.push_back(Segment::Corner(m.Apply(q)));
    ArtId r = doc_->NewArt(ArtKind::Path, Place::InsideTop, clipGroup);
    Art& a = *doc_->art(r);
    a.clip = true;
    a.closed = true;
    for (const Segment& s : square)
      if (!Sane(s.p)) return;
    a.segments = std::move(square);
  }

  ArtId Use(const pugi::xml_node& n, const Properties& p, const Style& st, const Matrix& ctm, ArtId into, int depth) {
    std::string href = Href(n);
    if (href.empty()) return ArtId::None;
    if (href[0] != '#') {
      Refuse(href, "a <use> shows only elements of its own file");
      return ArtId::None;
    }
    auto it = ids_.find(href.substr(1));
    if (it == ids_.end()) {
      Leave("<use> elements of missing elements");
      return ArtId::None;
    }
    pugi::xml_node target = it->second;
    bool cycle = Expanding(target);
    // Looks for the target among the nodes being expanded, and among this <use> and its ancestors
    // in the file. The first catches two elements that show each other, the second a <use> inside
    // the very group it names.
    for (pugi::xml_node up = n; up && !cycle; up = up.parent()) cycle = up == target;
    if (cycle) {
      Leave("<use> elements that show themselves");
      return ArtId::None;
    }
    double x = Length(Get(p, "x"), viewport_.x).value_or(0), y = Length(Get(p, "y"), viewport_.y).value_or(0);
    Matrix inner = Compose(ctm, Matrix{1, 0, 0, 1, x, y});
    ArtId g = NewContainer(ArtKind::Group, into, depth);
    // Pushed before anything of the target is drawn and popped after it. In between, Element
    // counts copies and the cycle tests can see the target.
    expanding_.push_back(target);
    std::string_view kind = LocalName(target);
    // Element does not draw a <symbol>, and both kinds take their size from the <use>, so they go
    // straight to Viewport. Other targets pass through Element with the style of the <use>, not
    // that of their place in the file.
    if (kind == "symbol" || kind == "svg") {
      Properties tp = sheet_.Cascade(target);
      if (Get(tp, "display") != "none") {
        Style ts = Inherit(st, tp);
        Viewport(target, tp, target, ts, inner, g, depth + 1, Get(p, "width"), Get(p, "height"));
      }
    } else {
      Element(target, g, inner, st, depth + 1);
    }
    expanding_.pop_back();
    return g;
  }

  // The element's box in its own user space (what objectBoundingBox units measure).
  std::optional<Rect> UserBox(ArtId art, const Matrix& ctm) {
    // The art already lies on the page, so its bounds are taken through the inverse matrix. No box
    // comes back when the matrix cannot be inverted. The options hold a pointer to `inverse`,
    // which lives until the call is over.
    auto inverse = Inverse(ctm);
    if (!inverse) return std::nullopt;
    BoundsOptions o;
    o.transform = &*inverse;
    return ArtBounds(*doc_, art, o);
  }

  void Clip(const pugi::xml_node& clip, ArtId clipGroup, const Matrix& ctm, ArtId made) {
    Properties cp = sheet_.Cascade(clip);
    Matrix space = ctm;
    bool byBox = Get(cp, "clipPathUnits") == "objectBoundingBox";
    std::optional<Rect> box = byBox ? UserBox(made, ctm) : std::nullopt;
    // Maps the unit square to the element's box: 0, 0 to its top left corner and 1, 1 to its
    // bottom right. MinY is the top, because y grows downwards in user space.
    if (byBox && box) space = Compose(space, Matrix{box->Width(), 0, 0, box->Height(), box->left, box->MinY()});
    space = Compose(space, ParseTransform(Get(cp, "transform")));
    if (!Get(cp, "clip-path").empty() && Get(cp, "clip-path") != "none") Leave("clip paths of clip paths");
    size_t shapes = 0;
    // Without a box there is no space to place the shapes in, so none is made and the empty
    // clipping path below hides the element.
    if (!byBox || box) {
      // The shapes inherit from the <clipPath> and from the defaults, not from the element being
      // clipped.
      Style base = Inherit(Style{}, cp);
      for (const pugi::xml_node& c : clip.children()) shapes += ClipShape(c, space, base, clipGroup, 0);
    }
    if (shapes == 0) {
      // Nothing clips: nothing shows.
      ArtId none = doc_->NewArt(ArtKind::Path, Place::InsideTop, clipGroup);
      doc_->art(none)->clip = true;
    }
  }

  // The clipping paths of one child of a <clipPath>: its shape, or what its <use> shows.
  size_t ClipShape(const pugi::xml_node& c, const Matrix& ctm, const Style& parent, ArtId clipGroup, int uses) {
    // Returns 1 when a clipping path was added and 0 otherwise; Clip adds these up to see whether
    // anything clips.
    if (c.type() != pugi::node_element) return 0;
    Properties p = sheet_.Cascade(c);
    if (Get(p, "display") == "none") return 0;
    Style st = Inherit(parent, p);
    if (!st.visible) return 0;
    Matrix m = Compose(ctm, ParseTransform(Get(p, "transform")));
    std::string_view name = LocalName(c);
    if (!Get(p, "clip-path").empty() && Get(p, "clip-path") != "none") Leave("clip paths of clip paths");
    // A chain of <use> elements is followed eight steps at most, which also ends a chain that
    // leads back to itself. The next <use> falls through to the names below and adds nothing.
    if (name == "use" && uses < 8) {
      auto it = ids_.find(Href(c).size() > 1 && Href(c)[0] == '#' ? Href(c).substr(1) : std::string());
      if (it == ids_.end()) return 0;
      double x = Length(Get(p, "x")).value_or(0), y = Length(Get(p, "y")).value_or(0);
      return ClipShape(it->second, Compose(m, Matrix{1, 0, 0, 1, x, y}), st, clipGroup, uses + 1);
    }
    if (name == "text") {
      Leave("text in clip paths");
      return 0;
    }
    std::vector<SvgSubpath> subpaths;
    if (name == "path") subpaths = ParseSvgPathData(Get(p, "d"));
    else if (name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
             name == "polygon")
      subpaths = BasicShape(name, p, st);
    else
      return 0;
    if (subpaths.empty()) return 0;
    if (!ToPage(subpaths, m)) return 0;
    PathStyle style;
    style.evenOdd = st.clipEvenOdd;
    ArtId made = MakePath(std::move(subpaths), clipGroup, style, Place::InsideTop);
    Art& a = *doc_->art(made);
    a.clip = true;
    // A compound path clips as a whole, so its parts must not be clipping paths of their own.
    for (ArtId child : a.children()) doc_->art(child)->clip = false;
    return 1;
  }

  void Mask(const pugi::xml_node& mask, ArtId made, const Matrix& ctm, int depth) {
    Properties mp = sheet_.Cascade(mask);
    if (Get(mp, "mask-type") == "alpha") Leave("alpha masks (read as luminance masks)");
    // The two units have opposite defaults: the region measures in the element's box unless told
    // otherwise, the content in user space. That is why one test uses != and the other ==.
    bool regionByBox = Get(mp, "maskUnits") != "userSpaceOnUse";
    bool contentByBox = Get(mp, "maskContentUnits") == "objectBoundingBox";
    // Measured before CreateMask, from the finished art alone.
    std::optional<Rect> box = regionByBox || contentByBox ? UserBox(made, ctm) : std::nullopt;
    if (!doc_->CreateMask(made)) return;
    ArtId group = doc_->art(made)->mask->art;
    if ((regionByBox || contentByBox) && !box) return;  // an empty box masks everything away
    auto edge = [&](const char* name, const char* otherwise, bool horizontal) {
      std::string t = Get(mp, name);
      if (t.empty()) t = otherwise;
      if (regionByBox) {
        // In box units "10%" and "0.1" mean the same fraction of the box. For a box 200 wide with
        // its left edge at 50, the defaults give x = 50 - 20 = 30 and a width of 240, so the
        // region reaches 20 units past either side.
        double f = t.ends_with("%") ? FirstNumber(t, 0) / 100 : FirstNumber(t, 0);
        return horizontal ? f * box->Width() : f * box->Height();
      }
      return Length(t, horizontal ? viewport_.x : viewport_.y).value_or(0);
    };
    double rx = edge("x", "-10%", true), ry = edge("y", "-10%", false);
    double rw = edge("width", "120%", true), rh = edge("height", "120%", false);
    if (regionByBox) rx += box->left, ry += box->MinY();
    if (!(rw > 0) || !(rh > 0)) return;
    Matrix space = ctm;
    if (contentByBox) space = Compose(space, Matrix{box->Width(), 0, 0, box->Height(), box->left, box->MinY()});
    // The mask's group lies one container deeper than the masked art, its region one more.
    ArtId region = NewContainer(ArtKind::Group, group, depth + 2);
    doc_->art(region)->clipped = true;
    // The mask's content counts as copies, and Wrap can see that the mask is in use should an
    // element inside it ask for the same mask.
    expanding_.push_back(mask);
    Children(mask, region, space, Inherit(Style{}, mp), depth + 3);
    expanding_.pop_back();
    AddClipRect(region, Compose(ctm, Matrix{rw, 0, 0, rh, rx, ry}));
  }

  std::vector<SvgSubpath> BasicShape(std::string_view name, const Properties& p, const Style& st) {
    auto len = [&](const char* k, double of) { return Length(Get(p, k), of, st.fontSize).value_or(0); };
    // Percentages of a circle's radius measure against the diagonal divided by the square root of
    // 2. A viewport of 300 x 400 has the diagonal 500 and gives about 353.6.
    const double w100 = viewport_.x, h100 = viewport_.y, d100 = std::hypot(w100, h100) / std::sqrt(2.0);
    std::ostringstream d;
    // Most shapes are written as path data and parsed again; 17 significant digits let each double
    // come back unchanged.
    d.precision(17);
    if (name == "rect") {
      double x = len("x", w100), y = len("y", h100), w = len("width", w100), h = len("height", h100);
      bool hasRx = !Get(p, "rx").empty() && Get(p, "rx") != "auto", hasRy = !Get(p, "ry").empty() && Get(p, "ry") != "auto";
      // One given radius stands for both, and each is then capped at half its side: rx = 8 on a
      // rectangle 10 wide becomes 5.
      double rx = hasRx ? len("rx", w100) : hasRy ? len("ry", h100) : 0;
      double ry = hasRy ? len("ry", h100) : rx;
      rx = std::min(std::abs(rx), w / 2);
      ry = std::min(std::abs(ry), h / 2);
      if (!(w > 0) || !(h > 0)) return {};
      if (rx > 0 && ry > 0)
        d << "M" << x + rx << "," << y << "H" << x + w - rx << "A" << rx << "," << ry << " 0 0 1 " << x + w << ","
          << y + ry << "V" << y + h - ry << "A" << rx << "," << ry << " 0 0 1 " << x + w - rx << "," << y + h << "H"
          << x + rx << "A" << rx << "," << ry << " 0 0 1 " << x << "," << y + h - ry << "V" << y + ry << "A" << rx
          << "," << ry << " 0 0 1 " << x + rx << "," << y << "Z";
      else  // the common case, without a round trip through text
        return {SvgSubpath{{Segment::Corner({x, y}), Segment::Corner({x + w, y}), Segment::Corner({x + w, y + h}),
                            Segment::Corner({x, y + h})},
                           true}};
    } else if (name == "circle" || name == "ellipse") {
      double cx = len("cx", w100), cy = len("cy", h100);
      double rx = name == "circle" ? len("r", d100) : len("rx", w100), ry = name == "circle" ? rx : len("ry", h100);
      if (name == "ellipse" && (Get(p, "rx").empty() || Get(p, "rx") == "auto")) rx = ry;
      if (name == "ellipse" && (Get(p, "ry").empty() || Get(p, "ry") == "auto")) ry = rx;
      if (!(rx > 0) || !(ry > 0)) return {};
      // Four quarter arcs, starting at the rightmost point and closed with Z.
      d << "M" << cx + rx << "," << cy << "A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy + ry << "A" << rx << ","
        << ry << " 0 0 1 " << cx - rx << "," << cy << "A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy - ry << "A"
        << rx << "," << ry << " 0 0 1 " << cx + rx << "," << cy << "Z";
    } else if (name == "line") {
      d << "M" << len("x1", w100) << "," << len("y1", h100) << "L" << len("x2", w100) << "," << len("y2", h100);
    } else {
      std::vector<double> v = ParseSvgNumbers(Get(p, "points"));
      // Points are read in pairs, so a single number left over at the end is dropped.
      for (size_t i = 0; i + 1 < v.size(); i += 2) d << (i == 0 ? "M" : "L") << v[i] << "," << v[i + 1];
      if (name == "polygon" && v.size() >= 4) d << "Z";
    }
    return ParseSvgPathData(d.str());
  }

  static std::optional<Rect> OwnBox(const std::vector<SvgSubpath>& subpaths) {
    std::optional<Rect> box;
    for (const SvgSubpath& s : subpaths)
      if (auto r = OutlineBounds(s.segments, s.closed, {})) Unite(box, *r);
    return box;
  }

  // Maps subpaths to the page; false (and noted) when a number leaves the page's range.
  bool ToPage(std::vector<SvgSubpath>& subpaths, const Matrix& ctm) {
    // Maps the subpaths in place, each anchor with both its handles. On failure some segments are
    // mapped and others not, so callers give the list up.
    for (SvgSubpath& s : subpaths)
      for (Segment& seg : s.segments) {
        seg.p = ctm.Apply(seg.p);
        seg.in = ctm.Apply(seg.in);
        seg.out = ctm.Apply(seg.out);
        if (!Sane(seg.p) || !Sane(seg.in) || !Sane(seg.out)) {
          Leave("elements with numbers out of range (not finite, or beyond " + std::to_string(int64_t(kMaxCoordinate)) +
                " points)");
          return false;
        }
      }
    return true;
  }

  // A path, or a compound path of the subpaths, painted by `style`.
  ArtId MakePath(std::vector<SvgSubpath> subpaths, ArtId into, const PathStyle& style, Place place = Place::InsideBottom) {
    // A single subpath becomes a plain path; otherwise a compound path holds one path for each,
    // all with the same style.
    bool one = subpaths.size() == 1;
    ArtId made = doc_->NewArt(one ? ArtKind::Path : ArtKind::CompoundPath, place, into);
    for (SvgSubpath& s : subpaths) {
      ArtId path = one ? made : doc_->NewArt(ArtKind::Path, Place::InsideBottom, made);
      Art& a = *doc_->art(path);
      a.segments = std::move(s.segments);
      a.closed = s.closed;
      a.style() = style;
    }
    return made;
  }

  // The filled outline of the stroke of subpaths in their user space, on the page. Outlined
  // at the transform's largest scale, so that its flattening stays within the outliner's
  // tolerance on the page too.
  std::optional<std::vector<SvgSubpath>> StrokeOutlineOnPage(const std::vector<SvgSubpath>& user, const Style& st,
                                                             const Matrix& ctm) {
    // A stroke keeps an even width in user space and not on the page, so it is outlined there and
    // mapped afterwards. With scale(3, 1), s is 3: the geometry and a width of 2 grow threefold,
    // and `back` is then {1, 0, 0, 1/3}. The outline ends up 6 wide across x and 2 across y.
    double s = LargestScale(ctm);
    if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
    PathStyle style;
    style.strokePaint = true;
    style.stroke = Color::Gray(1);
    style.strokeWidth = st.strokeWidth * s;
    style.cap = st.cap;
    style.join = st.join;
    style.miterLimit = std::max(1.0, st.miterLimit);
    for (double v : st.dash) style.dash.values.push_back(v * s);
    style.dash.offset = st.dashOffset * s;
    Matrix back = Compose(ctm, Matrix{1 / s, 0, 0, 1 / s, 0, 0});
    std::vector<SvgSubpath> out;
    if (!Sane(style.strokeWidth)) return std::nullopt;
    for (const SvgSubpath& sub : user) {
      std::vector<Segment> scaled = sub.segments;
      for (Segment& seg : scaled) {
        seg = {seg.p * s, seg.in * s, seg.out * s, seg.corner, 0};
        if (!Sane(seg.p) || !Sane(seg.in) || !Sane(seg.out)) return std::nullopt;
      }
      try {
        for (auto& outline : StrokeOutline(scaled, sub.closed, style)) out.push_back({std::move(outline), true});
      } catch (const std::exception&) {
        return std::nullopt;  // beyond the polygon library's range: the stroke keeps its mean width
      }
    }
    if (!ToPage(out, back)) return std::nullopt;
    return out;
  }

  // Paints are resolved first, then the geometry is mapped to the page, and last one of three
  // forms is made: a single path, a stroke alone, or a group of stroke and fill.
  ArtId Shape(std::vector<SvgSubpath> subpaths, ArtId into, const Matrix& ctm, const Style& st, double opacity,
              int depth) {
    if (subpaths.empty()) return ArtId::None;
    // Taken before ToPage overwrites the points, because gradients in box units measure the shape
    // in its user space and without its stroke.
    std::optional<Rect> box = OwnBox(subpaths);
    std::optional<Painted> fill = Paint(st.fill, st, ctm, box), stroke = Paint(st.stroke, st, ctm, box);
    double fillAlpha = fill ? fill->alpha * st.fillOpacity : 0, strokeAlpha = stroke ? stroke->alpha * st.strokeOpacity : 0;
    // A paint with no opacity left counts as none, and so does a stroke without width. This avoids
    // groups with invisible parts.
    bool fills = fill && fillAlpha > 0, strokes = stroke && strokeAlpha > 0 && st.strokeWidth > 0;
    // The user-space geometry is kept only for a stroke to outline.
    const std::vector<SvgSubpath> user = strokes && !KeepsCircles(ctm) ? subpaths : std::vector<SvgSubpath>{};
    if (!ToPage(subpaths, ctm)) return ArtId::None;
    // The geometric mean of the two stretches: under {4, 0, 0, 1} it is 2, so a width of 3 becomes
    // 6. It is exact when the matrix keeps circles; otherwise it serves as the fallback when no
    // outline can be made.
    double scale = std::sqrt(std::abs(ctm.a * ctm.d - ctm.b * ctm.c));
    PathStyle base;
    base.strokeWidth = st.strokeWidth * scale;
    base.cap = st.cap;
    base.join = st.join;
    base.miterLimit = std::max(1.0, st.miterLimit);
    for (double v : st.dash) base.dash.values.push_back(v * scale);
    base.dash.offset = st.dashOffset * scale;
    base.evenOdd = st.evenOdd;
    // A dash length out of range makes the line solid, while a width or offset out of range drops
    // the element just below.
    if (!std::all_of(base.dash.values.begin(), base.dash.values.end(), [](double v) { return Sane(v); }))
      base.dash.values.clear();
    if (!Sane(base.strokeWidth) || !Sane(base.dash.offset)) {
      Leave("elements with numbers out of range (not finite, or beyond " + std::to_string(int64_t(kMaxCoordinate)) +
            " points)");
      return ArtId::None;
    }
    PathStyle fillOnly = base, strokeOnly = base;
    if (fills) {
      fillOnly.fillPaint = true;
      fillOnly.fill = fill->color;
    }
    if (strokes) {
      strokeOnly.strokePaint = true;
      strokeOnly.stroke = stroke->color;
    }
    std::optional<std::vector<SvgSubpath>> outline;
    if (strokes && !KeepsCircles(ctm)) {
      size_t segments = 0;
      for (const SvgSubpath& s : user) segments += s.segments.size();
      if (segments <= kMaxOutlinedSegments) outline = StrokeOutlineOnPage(user, st, ctm);
      if (!outline) Leave("strokes under skewing transforms that could not be outlined (kept at their mean width)");
    }
    // A piece of art has one opacity, so a fill and a stroke share a path only when both are fully
    // opaque. An outlined stroke is itself a filled path and therefore needs art of its own.
    bool split = fills && strokes && (fillAlpha < 1 || strokeAlpha < 1 || outline);
    if (!split && !outline) {
      PathStyle both = base;
      both.fillPaint = fillOnly.fillPaint;
      both.fill = fillOnly.fill;
      both.strokePaint = strokeOnly.strokePaint;
      both.stroke = strokeOnly.stroke;
      ArtId made = MakePath(std::move(subpaths), into, both);
      // With both paints their own opacities are 1 here, or `split` would be set. With one, its
      // opacity folds into the element's: 0.5 on the element and 0.4 on the fill give 0.2. A shape
      // without paint is still made.
      doc_->art(made)->opacity = opacity * (fills && strokes ? 1 : fills ? fillAlpha : strokes ? strokeAlpha : 1);
      return made;
    }
    // The stroke in front of the fill, each at its own opacity, in a group at the element's.
    ArtId group = fills ? NewContainer(ArtKind::Group, into, depth) : ArtId::None;
    // With a stroke alone no group is needed, and its opacity takes in the element's further down.
    ArtId target = fills ? group : into;
    ArtId strokeArt;
    if (outline) {
      PathStyle painted;
      painted.fillPaint = true;
      painted.fill = stroke->color;
      strokeArt = MakePath(std::move(*outline), target, painted);
    } else {
      strokeOnly.fillPaint = false;
      strokeArt = MakePath(subpaths, target, strokeOnly);
    }
    doc_->art(strokeArt)->opacity = fills ? strokeAlpha : opacity * strokeAlpha;
    if (!fills) return strokeArt;
    // Made after the stroke, because MakePath puts new art at the bottom and the fill has to lie
    // behind. The subpaths are moved here and were copied for the stroke, so the two calls cannot
    // simply be swapped.
    ArtId fillArt = MakePath(std::move(subpaths), target, fillOnly);
    doc_->art(fillArt)->opacity = fillAlpha;
    doc_->art(group)->opacity = opacity;
    return group;
  }

  // ---- paint

  void CollectStops(const pugi::xml_node& g, Gradient& out) {
    double last = 0;
    for (const pugi::xml_node& s : g.children()) {
      if (LocalName(s) != "stop") continue;
      Properties p = sheet_.Cascade(s);
      std::string offset = Get(p, "offset");
      double at = offset.ends_with("%") ? FirstNumber(offset, 0) / 100 : FirstNumber(offset, 0);
      if (!std::isfinite(at)) at = 0;
      // An offset smaller than the one before takes that one's place: 0.5 followed by 0.3 gives
      // two stops at 50.
      at = std::max(last, std::clamp(at, 0.0, 1.0));  // offsets never go back
      last = at;
      std::string colour = Get(p, "stop-color");
      SvgColor c = ParseSvgColor(colour.empty() ? "black" : colour).value_or(SvgColor{});
      std::string o = Get(p, "stop-opacity");
      double opacity = o.empty() ? 1 : o.ends_with("%") ? FirstNumber(o, 100) / 100 : FirstNumber(o, 1);
      if (!std::isfinite(opacity)) opacity = 1;
      // Offsets go from 0..1 to percent here, and the stop's opacity is multiplied by the alpha of
      // its colour.
      out.stops.push_back({at * 100, 50, Color::Rgb(c.r, c.g, c.b), std::clamp(opacity, 0.0, 1.0) * c.alpha});
    }
  }

  // The element a gradient inherits from (href), or null.
  pugi::xml_node GradientParent(const pugi::xml_node& g) const {
    std::string href = Href(g);
    if (href.size() < 2 || href[0] != '#') return {};
    auto it = ids_.find(href.substr(1));
    // A gradient that names itself has no parent. Longer loops are not found here; the callers end
    // them by following 16 links at most.
    if (it == ids_.end() || it->second == g) return {};
    std::string_view kind = LocalName(it->second);
    return kind == "linearGradient" || kind == "radialGradient" ? it->second : pugi::xml_node();
  }
  std::string GradientAttr(pugi::xml_node g, const char* name, const std::string& otherwise) const {
    // The nearest gradient in the chain that carries the attribute decides, starting with `g`
    // itself.
    for (int depth = 0; g && depth < 16; ++depth, g = GradientParent(g))
      if (g.attribute(name)) return g.attribute(name).value();
    return otherwise;
  }

  GradientId MakeGradient(const std::string& id, const pugi::xml_node& g) {
    // Each gradient is added to the document once, however many shapes use it. One without stops
    // is remembered too, as None, so its chain is not searched again.
    auto made = made_.find(id);
    if (made != made_.end()) return made->second;
    pugi::xml_node withStops = g;
    auto hasStops = [](const pugi::xml_node& n) {
      for (const pugi::xml_node& c : n.children())
        if (LocalName(c) == "stop") return true;
      return false;
    };
    // Stops come as a set from the first gradient in the chain that has any and are not merged.
    // The type is still that of `g`, so a radial gradient may take its stops from a linear one.
    for (int depth = 0; withStops && !hasStops(withStops) && depth < 16; ++depth) withStops = GradientParent(withStops);
    Gradient out;
    out.name = id;
    out.type = LocalName(g) == "radialGradient" ? Gradient::Type::Radial : Gradient::Type::Linear;
    if (withStops) CollectStops(withStops, out);
    GradientId result = GradientId::None;
    if (!out.stops.empty()) {
      if (doc_->FindGradient(out.name) != GradientId::None) out.name += " " + std::to_string(made_.size() + 1);
      result = doc_->AddGradient(std::move(out));
    }
    made_[id] = result;
    return result;
  }

  // The paint of a fill or stroke; `box` is the element's own bounds in its user space.
  std::optional<Painted> Paint(const std::string& value, const Style& st, const Matrix& ctm,
                               const std::optional<Rect>& box) {
    // No value means that nothing is painted, which Shape and Features take as "none".
    std::string v = Trim(value);
    if (v == "none" || v.empty()) return std::nullopt;
    if (Lower(v) == "currentcolor") v = Lower(st.color) == "currentcolor" ? "black" : st.color;
    if (v.rfind("url(", 0) == 0) {
      size_t close = v.find(')');
      std::string inside = Trim(v.substr(4, close == std::string::npos ? std::string::npos : close - 4));
      if (inside.size() >= 2 && (inside[0] == '"' || inside[0] == '\'')) inside = inside.substr(1, inside.size() - 2);
      std::string fallback = close == std::string::npos ? "" : Trim(v.substr(close + 1));
      auto it = inside.size() > 1 && inside[0] == '#' ? ids_.find(inside.substr(1)) : ids_.end();
      std::string_view kind = it == ids_.end() ? "" : LocalName(it->second);
      if (kind == "linearGradient" || kind == "radialGradient") {
        // A gradient that exists but cannot be painted gives no paint at all. The fallback colour
        // further down serves references that lead to no gradient.
        auto c = GradientPaint(inside.substr(1), it->second, ctm, box);
        if (c) return Painted{*c, 1};
        return std::nullopt;
      }
      if (kind == "pattern") Leave("patterns (painted with their fallback colour, else not at all)");
      else if (it == ids_.end() && !inside.empty() && inside[0] != '#') Refuse(inside, "only references inside the file are followed");
      // The fallback is read as a paint of its own. It is shorter than the value it came from, so
      // the recursion ends.
      return fallback.empty() ? std::nullopt : Paint(fallback, st, ctm, box);
    }
    if (v == "context-fill" || v == "context-stroke") return std::nullopt;
    auto c = ParseSvgColor(v);
    if (!c) return std::nullopt;
    return Painted{Color::Rgb(c->r, c->g, c->b), c->alpha};
  }

  std::optional<Color> GradientPaint(const std::string& id, const pugi::xml_node& g, const Matrix& ctm,
                                     const std::optional<Rect>& box) {
    // The gradient itself is shared, while its placement belongs to each use. The colour returned
    // carries the matrix from the gradient's space to the page, composed from `ctm`, the box and
    // gradientTransform, in that order from the outside in.
    GradientId gid = MakeGradient(id, g);
    if (gid == GradientId::None) return std::nullopt;
    bool bbox = GradientAttr(g, "gradientUnits", "objectBoundingBox") != "userSpaceOnUse";
    Matrix space = ctm;
    if (bbox) {
      // The box is in the element's own space, y down: its top edge is its smallest y.
      if (!box || box->Width() <= 0 || box->Height() <= 0) return std::nullopt;
      space = Compose(space, Matrix{box->Width(), 0, 0, box->Height(), box->left, box->MinY()});
    }
    space = Compose(space, ParseTransform(GradientAttr(g, "gradientTransform", "")));
    auto num = [&](const char* name, const char* otherwise, double percentOf) {
      std::string t = GradientAttr(g, name, otherwise);
      // In box units "50%" becomes the fraction 0.5, since the matrix already scales by the box.
      // In user space it is a share of the viewport.
      if (bbox && t.ends_with("%")) return FirstNumber(t, 0) / 100;
      return Length(t, bbox ? 1 : percentOf).value_or(0);
    };
    Color c;
    if (LocalName(g) == "radialGradient") {
      double cx = num("cx", "50%", viewport_.x), cy = num("cy", "50%", viewport_.y);
      double r = num("r", "50%", std::hypot(viewport_.x, viewport_.y) / std::sqrt(2.0));
      std::string fxs = GradientAttr(g, "fx", ""), fys = GradientAttr(g, "fy", "");
      double fx = fxs.empty() ? cx : num("fx", "50%", viewport_.x), fy = fys.empty() ? cy : num("fy", "50%", viewport_.y);
      if (!(r > 0)) return std::nullopt;
      c = Color::Gradient(gid, {cx, cy}, 0, r);
      // The focus is kept as a direction and a share of the radius from the centre. With cx = 0.5,
      // fx = 0.7, fy = cy and r = 0.4 the angle is 0 and the share 0.2 / 0.4 = 0.5; a focus
      // outside the circle is held at 1.
      c.hiliteAngle = std::atan2(fy - cy, fx - cx) * 180 / M_PI;
      c.hiliteLength = std::min(1.0, std::hypot(fx - cx, fy - cy) / r);
    } else {
      double x1 = num("x1", "0%", viewport_.x), y1 = num("y1", "0%", viewport_.y);
      double x2 = num("x2", "100%", viewport_.x), y2 = num("y2", "0%", viewport_.y);
      double length = std::hypot(x2 - x1, y2 - y1);
      // Equal end points leave no direction for the gradient, so there is no paint.
      if (!(length > 0)) return std::nullopt;
      c = Color::Gradient(gid, {x1, y1}, std::atan2(y2 - y1, x2 - x1) * 180 / M_PI, length);
    }
    if (std::string spread = GradientAttr(g, "spreadMethod", "pad"); spread != "pad") Leave("gradient spreads other than pad");
    c.matrix = space;
    if (!Sane(c.matrix) || !Sane(c.origin) || !Sane(c.length) || !std::isfinite(c.angle) || !std::isfinite(c.hiliteAngle))
      return std::nullopt;
    return c;
  }

  // ---- text

  // One run of text at one position: a point text frame.
  struct Chunk {
    Point at;  // in the text's user space (y down)
    // The text, its features and `painted` hold one entry for each UTF-16 unit. Code that adds or
    // removes text has to change all three, as TextRun and Text do.
    std::u16string text;
    std::vector<CharFeatures> features;
    std::vector<int> painted;  // per unit: the index of its style in TextState::boxed, or -1
    int32_t anchor = 0;
  };

  struct TextState {
    std::vector<Chunk> chunks;
    // Kept across runs and chunks, so that a blank at the end of one <tspan> swallows one at the
    // start of the next.
    bool spaceBefore = true;  // the text so far ends with a blank (or nothing)
    double alpha = -1;        // the fill opacity of the first run; -1 before it
    // The styles of runs painted by gradients in the box's units: painted once the text's box
    // is known.
    std::vector<Style> boxed;
  };

  // Whether a paint is a gradient in objectBoundingBox units (it needs the element's box).
  bool NeedsBox(const std::string& value) const {
    std::string v = Trim(value);
    if (v.rfind("url(", 0) != 0) return false;
    size_t hash = v.find('#'), close = v.find(')');
    if (hash == std::string::npos || close == std::string::npos || close < hash) return false;
    auto it = ids_.find(v.substr(hash + 1, close - hash - 1));
    if (it == ids_.end()) return false;
    std::string_view kind = LocalName(it->second);
    return (kind == "linearGradient" || kind == "radialGradient") &&
           GradientAttr(it->second, "gradientUnits", "objectBoundingBox") != "userSpaceOnUse";
  }

  // The machine's bold face of a family (or of its stand-in): its PostScript name with "-Bold",
  // when the machine has that face. Slanted faces are not looked for (the fonts the host is
  // sure to have carry none).
  static std::string FontName(const Style& st) {
    if (!st.bold) return st.fontFamily;
    FontLibrary& fonts = MachineFonts();
    const std::string bold = fonts.Find(st.fontFamily).postScriptName() + "-Bold";
    // Find may answer with another face when the wanted one is missing, so the bold name counts
    // only if the face found bears exactly that name.
    return fonts.Find(bold).postScriptName() == bold ? bold : st.fontFamily;
  }

  CharFeatures Features(const Style& st, const Matrix& ctm, double* alpha) {
    CharFeatures f;
    f.font = FontName(st);
    f.fontSize = st.fontSize;  // the frame's matrix carries the element's scale
    // The text's box is not known yet, so a gradient in box units comes out as no paint here.
    // PaintInBox sets it once the frames exist.
    auto fill = Paint(st.fill, st, ctm, std::nullopt);
    if (fill) {
      f.fillColor = fill->color;
      *alpha = fill->alpha * st.fillOpacity;
    } else {
      f.fill = false;
      *alpha = 1;
    }
    if (auto stroke = Paint(st.stroke, st, ctm, std::nullopt)) {
      f.stroke = true;
      f.strokeColor = stroke->color;
      f.lineWidth = st.strokeWidth;
    }
    return f;
  }

  // The chunk's text, run by run of equal features.
  static void FillStory(Story& story, const Chunk& c) {
    // Neighbouring units with equal features go in together: three units with features f, f, g
    // make two insertions, at 0 and at 2.
    for (size_t i = 0; i < c.text.size();) {
      size_t j = i;
      while (j < c.text.size() && c.features[j] == c.features[i]) ++j;
      story.Insert(i, c.text.substr(i, j - i), c.features[i]);
      i = j;
    }
  }

  // Where the last chunk's text ends, in the text's user space: its frame laid out.
  Point PenAfter(const Chunk& chunk, const Matrix& ctm) {
    if (chunk.text.empty()) return chunk.at;
    // The chunk is laid out in a document of its own with the same matrix the real frame will get,
    // so nothing measured here ends up in the import.
    Document scratch;
    LayerId l = scratch.AddLayer("measure", 0);
    ArtId frame = scratch.NewTextFrame(TextType::Point, Place::InsideTop, scratch.layer(l)->group);
    Art& a = *scratch.art(frame);
    a.text().matrix = Compose(ctm, Matrix{1, 0, 0, -1, chunk.at.x, chunk.at.y});
    FillStory(*scratch.story(a.text().story), chunk);
    std::optional<FrameLayout> layout = LayOutFrame(scratch, frame, MachineFonts());
    auto inverse = Inverse(a.text().matrix);
    if (!layout || !inverse || layout->lines.empty() || layout->lines.back().runs.empty() ||
        layout->lines.back().runs.back().glyphs.empty())
      return chunk.at;
    // The advance is a length on the page, along the glyph's baseline.
    const PlacedGlyph& g = layout->lines.back().runs.back().glyphs.back();
    // The glyph's x axis on the page gives the direction, and its length is divided out because
    // the advance is already a page length.
    Point along{g.toPage.a, g.toPage.b};
    if (!(along.Length() > 0)) return chunk.at;
    Point end = inverse->Apply(g.origin + along * (g.advance / along.Length()));
    // The inverse matrix gives the end relative to the chunk's start with y upwards, so y is
    // subtracted. For a chunk at (10, 50) whose text ends at (30, 0), the pen is at (40, 50).
    return {chunk.at.x + end.x, chunk.at.y - end.y};
  }

  void TextRun(const pugi::xml_node& n, const Style& parent, const Properties* given, const Matrix& ctm, TextState& t,
               int nesting) {
    // For the <text> element the caller hands over properties it has already worked out; a <tspan>
    // has its own computed here.
    Properties own = given ? *given : sheet_.Cascade(n);
    if (Get(own, "display") == "none") return;
    Style st = Inherit(parent, own);
    std::vector<double> xs = ParseSvgNumbers(Get(own, "x")), ys = ParseSvgNumbers(Get(own, "y"));
    std::vector<double> dxs = ParseSvgNumbers(Get(own, "dx")), dys = ParseSvgNumbers(Get(own, "dy"));
    if (xs.size() > 1 || ys.size() > 1 || dxs.size() > 1 || dys.size() > 1) Leave("positions of single characters (the first one places the run)");
    // The first run, and any run with a position, starts a chunk. A missing x or y continues from
    // the pen, and dx and dy are added on top. A last chunk that is still empty is moved and not
    // followed by another.
    if (t.chunks.empty() || !xs.empty() || !ys.empty() || !dxs.empty() || !dys.empty()) {
      Point pen = t.chunks.empty() ? Point{} : PenAfter(t.chunks.back(), ctm);
      Point at{xs.empty() ? pen.x : xs[0], ys.empty() ? pen.y : ys[0]};
      at = at + Point{dxs.empty() ? 0 : dxs[0], dys.empty() ? 0 : dys[0]};
      if (t.chunks.empty() || !t.chunks.back().text.empty()) t.chunks.push_back({});
      t.chunks.back().at = at;
      t.chunks.back().anchor = st.anchor;
    }
    double alpha = 1;
    CharFeatures f = Features(st, ctm, &alpha);
    int painted = -1;
    // The style is kept for PaintInBox, and every unit of this run records its index.
    if (NeedsBox(st.fill) || NeedsBox(st.stroke)) {
      painted = static_cast<int>(t.boxed.size());
      t.boxed.push_back(st);
    }
    for (const pugi::xml_node& c : n.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        std::u16string units = pexa_utf8::Utf8ToUtf16(c.value());
        std::u16string kept;
        // Line breaks vanish, tabs become blanks, and a blank after a blank or at the very start
        // is dropped. In "a", blank, line break, blank, "b" one blank survives. With
        // xml:space="preserve" breaks become blanks and all blanks stay.
        for (char16_t u : units) {
          if (u == u'\n' || u == u'\r') {
            if (st.preserveSpace) u = u' ';
            else continue;
          }
          if (u == u'\t') u = u' ';
          if (u == u' ' && !st.preserveSpace && t.spaceBefore) continue;
          t.spaceBefore = u == u' ';
          kept += u;
        }
        if (kept.empty()) continue;
        // The first run with any text sets the opacity of the whole text, because it is applied
        // once to the frame or group. Runs that differ are noted.
        if (t.alpha < 0) t.alpha = alpha;
        else if (t.alpha != alpha) Leave("text runs with fill opacities of their own");
        Chunk& chunk = t.chunks.back();
        chunk.text += kept;
        chunk.features.insert(chunk.features.end(), kept.size(), f);
        chunk.painted.insert(chunk.painted.end(), kept.size(), painted);
      } else if (c.type() == pugi::node_element) {
        std::string_view name = LocalName(c);
        if ((name == "tspan" || name == "a") && nesting < kMaxSvgDepth) TextRun(c, st, nullptr, ctm, t, nesting + 1);
        else if (name == "textPath") Leave("text on a path");
        else if (name == "tref") Leave("<tref> elements");
      }
    }
  }

  ArtId Text(const pugi::xml_node& n, const Properties& p, const Style& st, const Matrix& ctm, ArtId into,
             double opacity, int depth) {
    TextState t;
    TextRun(n, st, &p, ctm, t, 0);
    // Blanks at the end of the text are not drawn.
    for (auto it = t.chunks.rbegin(); it != t.chunks.rend() && !st.preserveSpace; ++it) {
      while (!it->text.empty() && it->text.back() == u' ') {
        it->text.pop_back();
        it->features.pop_back();
        it->painted.pop_back();
      }
      if (!it->text.empty()) break;
    }
    // Done before any frame is made, so that frames[k] belongs to chunks[k]; PaintInBox pairs them
    // by index.
    std::erase_if(t.chunks, [](const Chunk& c) { return c.text.empty(); });
    if (t.chunks.empty()) return ArtId::None;
    // All chunks are checked before the first frame is created, so a refusal leaves no art behind.
    for (const Chunk& c : t.chunks)
      if (!Sane(Compose(ctm, Matrix{1, 0, 0, -1, c.at.x, c.at.y}))) {
        Leave("elements with numbers out of range (not finite, or beyond " + std::to_string(int64_t(kMaxCoordinate)) +
              " points)");
        return ArtId::None;
      }
    double alpha = t.alpha < 0 ? 1 : t.alpha;
    // A single chunk needs no group; several are held together so that the element's name and
    // opacity apply to the text as one.
    ArtId group = t.chunks.size() > 1 ? NewContainer(ArtKind::Group, into, depth) : ArtId::None;
    ArtId made = ArtId::None;
    std::vector<ArtId> frames;
    for (const Chunk& c : t.chunks) {
      made = doc_->NewTextFrame(TextType::Point, Place::InsideBottom, group == ArtId::None ? into : group);
      frames.push_back(made);
      Art& a = *doc_->art(made);
      // Text space (y up) to the element's space (y down), then to the page.
      a.text().matrix = Compose(ctm, Matrix{1, 0, 0, -1, c.at.x, c.at.y});
      Story& story = *doc_->story(a.text().story);
      FillStory(story, c);
      if (c.anchor != 0)
        for (ParaFeatures& para : story.paras) para.justification = c.anchor;
      if (group == ArtId::None) a.opacity = opacity * alpha;
    }
    // Runs after all frames are filled, because the box it measures is that of the whole text.
    if (!t.boxed.empty()) PaintInBox(t, frames, group == ArtId::None ? made : group, ctm);
    if (group == ArtId::None) return made;
    doc_->art(group)->opacity = opacity * alpha;
    return group;
  }

  // Gradients in the box's units take the whole text's box, once its frames are laid out.
  void PaintInBox(const TextState& t, const std::vector<ArtId>& frames, ArtId text, const Matrix& ctm) {
    // When no box can be measured, Paint returns nothing for these gradients and the units stay
    // without that paint.
    std::optional<Rect> box = UserBox(text, ctm);
    for (size_t k = 0; k < frames.size(); ++k) {
      Story& story = *doc_->story(doc_->art(frames[k])->text().story);
      const Chunk& c = t.chunks[k];
      for (size_t i = 0; i < c.painted.size() && i < story.chars.size(); ++i) {
        if (c.painted[i] < 0) continue;
        const Style& st = t.boxed[static_cast<size_t>(c.painted[i])];
        CharFeatures& f = story.chars[i];
        // Fill and stroke are set apart from each other, so a unit whose fill alone needs the box
        // keeps the stroke that Features gave it.
        if (NeedsBox(st.fill)) {
          auto fill = Paint(st.fill, st, ctm, box);
          f.fill = fill.has_value();
          if (fill) f.fillColor = fill->color;
          else f.fillColor.reset();
        }
        if (NeedsBox(st.stroke)) {
          auto stroke = Paint(st.stroke, st, ctm, box);
          f.stroke = stroke.has_value();
          if (stroke) {
            f.strokeColor = stroke->color;
            f.lineWidth = st.strokeWidth;
          }
        }
      }
    }
  }

  // ---- images

  ArtId Image(const pugi::xml_node& n, const Properties& p, const Matrix& ctm, ArtId into) {
    std::string href = Href(n);
    RasterImage image;
    bool embedded = href.rfind("data:", 0) == 0;
    std::string file;
    if (embedded) {
      size_t comma = href.find(',');
      // The part before the comma has to say ";base64"; data in plain or percent-encoded form is
      // not read.
      if (comma == std::string::npos || href.substr(0, comma).find(";base64") == std::string::npos) {
        Leave("data: images that are not base64 PNG");
        return ArtId::None;
      }
      std::string data = href.substr(comma + 1);
      // Editors break long base64 text into lines, so blanks and line breaks go before decoding.
      std::erase_if(data, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
      auto bytes = DecodeBase64(data);
      if (!bytes || !ReadPngBytes(*bytes, &image)) {
        Leave("images that are no PNG");
        return ArtId::None;
      }
    } else {
      ImageReference ref = ResolveImageReference(href, folder_);
      if (ref.path.empty()) {
        Refuse(href, ref.refusal);
        return ArtId::None;
      }
      try {
        std::string bytes = ReadRegularFile(ref.path, kMaxDocumentFileBytes, "image");
        if (!ReadPngBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), &image)) {
          Leave("images that are no PNG");
          return ArtId::None;
        }
      } catch (const DocumentFormatError& e) {
        // The file can still be refused after its path resolved, for its size or because it has
        // holes. That becomes a note, and the rest of the SVG is still drawn.
        Refuse(href, e.what());
        return ArtId::None;
      }
      file = ref.path;
    }
    double x = Length(Get(p, "x"), viewport_.x).value_or(0), y = Length(Get(p, "y"), viewport_.y).value_or(0);
    // A missing or unreadable size falls back to the pixel count, one user unit for each pixel.
    double w = Get(p, "width").empty() ? image.width : Length(Get(p, "width"), viewport_.x).value_or(image.width);
    double h = Get(p, "height").empty() ? image.height : Length(Get(p, "height"), viewport_.y).value_or(image.height);
    if (image.width <= 0 || image.height <= 0 || !(w > 0) || !(h > 0)) return ArtId::None;
    // The matrix takes pixels to user units and then to the page. An image 200 pixels wide shown
    // at width 100 is scaled by 0.5.
    Matrix place = Compose(ctm, Matrix{w / image.width, 0, 0, h / image.height, x, y});
    if (!Sane(place)) {
      Leave("elements with numbers out of range (not finite, or beyond " + std::to_string(int64_t(kMaxCoordinate)) +
            " points)");
      return ArtId::None;
    }
    // Embedded pixels have no file to point to and become raster art; a linked image becomes
    // placed art that keeps its resolved path beside the pixels.
    if (embedded) {
      ArtId made = doc_->NewArt(ArtKind::Raster, Place::InsideBottom, into);
      image.matrix = place;
      doc_->art(made)->raster() = std::move(image);
      return made;
    }
    ArtId made = doc_->NewArt(ArtKind::Placed, Place::InsideBottom, into);
    Art& a = *doc_->art(made);
    a.placed().file = file;
    a.placed().image = std::move(image);
    a.placed().matrix = place;
    return made;
  }

  std::string folder_;
  std::vector<std::string>* notes_;
  std::unique_ptr<Document> doc_;
  CssStyleSheet sheet_;
  std::map<std::string, pugi::xml_node> ids_;
  // Gradients already handled, by their id in the file. None marks one without stops.
  std::map<std::string, GradientId> made_;
  // How often each reason for leaving something out occurred. Run turns it into notes at the end.
  std::map<std::string, size_t> leftOut_;
  std::vector<pugi::xml_node> expanding_;  // the <use> targets and masks being drawn
  Point viewport_{100, 100};               // what percentages of lengths measure against
  size_t fileElements_ = 0;
  size_t copyLimit_ = 0;
  size_t copies_ = 0;  // elements drawn again by <use> elements and masks
  size_t copiesLeftOut_ = 0;
};

}  // namespace

// The XML tree lives in this function for as long as the Importer works on it. The text is read as
// UTF-8 whatever its declaration says.
std::unique_ptr<Document> ImportSvg(const std::string& text, const std::string& folder, std::vector<std::string>* notes) {
  pugi::xml_document xml;
  pugi::xml_parse_result r = xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw DocumentFormatError(std::string("not an SVG file: ") + r.description() + " at byte " +
                                    std::to_string(r.offset));
  try {
    return Importer(folder, notes).Run(xml);
  } catch (const DocumentFormatError&) {
    // Passed on as it is, so that its message is not wrapped again by the handler below.
    throw;
  } catch (const std::exception& e) {
    // Whatever else fails (memory, the text engine) ends this import, not the host.
    throw DocumentFormatError(std::string("the SVG could not be imported: ") + e.what());
  }
}

std::unique_ptr<Document> ImportSvgFile(const std::string& path, std::vector<std::string>* notes) {
  // Stands outside the try block because its errors already name the path.
  std::string text = ReadRegularFile(path, kMaxDocumentFileBytes, "SVG file");
  try {
    // The folder of the SVG is the base for the images it links. It is empty for a bare file name,
    // which ResolveImageReference takes as the current folder.
    return ImportSvg(text, std::filesystem::path(path).parent_path().string(), notes);
  } catch (const DocumentFormatError& e) {
    throw DocumentFormatError(path + ": " + e.what());
  }
}

}  // namespace simhost
