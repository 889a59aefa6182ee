#include "simhost/io/svg_import.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/utf8.h"
#include "simhost/document/bounds.h"
#include "simhost/document/frames.h"
#include "simhost/io/base64.h"
#include "simhost/io/document_json.h"
#include "simhost/io/svg_path_data.h"

namespace simhost {

namespace {

Matrix Compose(const Matrix& outer, const Matrix& inner) { return Multiply(inner, outer); }

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

// The first number of a list, or `otherwise` when it starts with none.
double FirstNumber(std::string_view text, double otherwise) {
  std::vector<double> v = ParseSvgNumbers(text);
  return v.empty() ? otherwise : v[0];
}

// A length in user units (CSS pixels); `percentOf` for percentages.
std::optional<double> Length(std::string_view text, double percentOf = 0) {
  std::string t = Trim(text);
  double v;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  std::string unit(p, static_cast<size_t>(t.data() + t.size() - p));
  static const std::map<std::string, double> kUnits = {{"", 1},       {"px", 1},         {"pt", 4.0 / 3},
                                                       {"pc", 16},    {"mm", 96 / 25.4}, {"cm", 96 / 2.54},
                                                       {"in", 96},    {"em", 16},        {"ex", 8}};
  if (unit == "%") return v / 100 * percentOf;
  auto it = kUnits.find(unit);
  return it == kUnits.end() ? std::nullopt : std::optional<double>(v * it->second);
}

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

struct Rgba {
  double r = 0, g = 0, b = 0;
};

std::optional<Rgba> ParseColor(std::string_view text) {
  std::string t = Trim(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  if (t.size() == 4 && t[0] == '#') {
    int r = hex(t[1]), g = hex(t[2]), b = hex(t[3]);
    if (r < 0 || g < 0 || b < 0) return std::nullopt;
    return Rgba{r * 17 / 255.0, g * 17 / 255.0, b * 17 / 255.0};
  }
  if (t.size() == 7 && t[0] == '#') {
    int v[6];
    for (int k = 0; k < 6; ++k)
      if ((v[k] = hex(t[1 + k])) < 0) return std::nullopt;
    return Rgba{(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0};
  }
  if (t.rfind("rgb(", 0) == 0 && t.back() == ')') {
    std::string inner = t.substr(4, t.size() - 5);
    bool percent = inner.find('%') != std::string::npos;
    std::erase(inner, '%');
    std::vector<double> v = ParseSvgNumbers(inner);
    if (v.size() != 3) return std::nullopt;
    double scale = percent ? 100 : 255;
    return Rgba{std::clamp(v[0] / scale, 0.0, 1.0), std::clamp(v[1] / scale, 0.0, 1.0), std::clamp(v[2] / scale, 0.0, 1.0)};
  }
  static const std::map<std::string, uint32_t> kNamed = {
      {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},
      {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF},
      {"gray", 0x808080},  {"grey", 0x808080},   {"silver", 0xC0C0C0}, {"maroon", 0x800000}, {"olive", 0x808000},
      {"lime", 0x00FF00},  {"teal", 0x008080},   {"navy", 0x000080},   {"purple", 0x800080}, {"orange", 0xFFA500}};
  auto it = kNamed.find(t);
  if (it == kNamed.end()) return std::nullopt;
  return Rgba{(it->second >> 16) / 255.0, ((it->second >> 8) & 255) / 255.0, (it->second & 255) / 255.0};
}

// The properties that pass from an element to its children, as far as the host models them.
struct Style {
  std::string fill = "black";
  std::string stroke = "none";
  std::string color = "black";
  double strokeWidth = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 4;
  std::vector<double> dash;
  double dashOffset = 0;
  bool evenOdd = false;
  std::string fontFamily = "DejaVu Sans";
  double fontSize = 16;
  bool visible = true;
};

// Presentation attributes, then the style attribute's declarations (which win).
std::map<std::string, std::string> Properties(const pugi::xml_node& n) {
  std::map<std::string, std::string> p;
  for (const pugi::xml_attribute& a : n.attributes()) p[a.name()] = a.value();
  std::string_view style = n.attribute("style").value();
  size_t i = 0;
  while (i < style.size()) {
    size_t end = style.find(';', i);
    if (end == std::string_view::npos) end = style.size();
    std::string_view decl = style.substr(i, end - i);
    size_t colon = decl.find(':');
    if (colon != std::string_view::npos) p[Trim(decl.substr(0, colon))] = Trim(decl.substr(colon + 1));
    i = end + 1;
  }
  return p;
}

class Importer {
 public:
  explicit Importer(std::string folder) : folder_(std::move(folder)) {}

  std::unique_ptr<Document> Run(const pugi::xml_document& xml) {
    pugi::xml_node root = xml.child("svg");
    if (!root) throw DocumentFormatError("not an SVG file: its root is no <svg> element");
    std::vector<double> box = ParseSvgNumbers(root.attribute("viewBox").value());
    double width = Length(root.attribute("width").value(), 0).value_or(box.size() == 4 ? box[2] : 0);
    double height = Length(root.attribute("height").value(), 0).value_or(box.size() == 4 ? box[3] : 0);
    Matrix view;
    if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
      if (width <= 0) width = box[2];
      if (height <= 0) height = box[3];
      view = Compose(Matrix{width / box[2], 0, 0, height / box[3], 0, 0}, Matrix{1, 0, 0, 1, -box[0], -box[1]});
    }
    if (!(width > 0) || !(height > 0)) width = 612, height = 792;
    doc_ = std::make_unique<Document>();
    doc_->artboards().push_back({"Artboard 1", {0, height, width, 0}});
    doc_->rulerOrigin() = {0, height};
    LayerId layer = doc_->AddLayer("Layer 1", 0);
    CollectGradients(root);
    Style style;
    Children(root, doc_->layer(layer)->group, Compose(Matrix{1, 0, 0, -1, 0, height}, view), style);
    return std::move(doc_);
  }

 private:
  // svg user space to the page (y up).
  using Ctm = Matrix;

  void CollectGradients(const pugi::xml_node& n) {
    for (const pugi::xml_node& c : n.children()) {
      std::string name = c.name();
      if ((name == "linearGradient" || name == "radialGradient") && c.attribute("id")) gradients_[c.attribute("id").value()] = c;
      CollectGradients(c);
    }
  }

  // The element a gradient inherits from (xlink:href), or null.
  pugi::xml_node Parent(const pugi::xml_node& g) const {
    std::string href = g.attribute("xlink:href") ? g.attribute("xlink:href").value() : g.attribute("href").value();
    if (href.size() < 2 || href[0] != '#') return {};
    auto it = gradients_.find(href.substr(1));
    return it == gradients_.end() || it->second == g ? pugi::xml_node() : it->second;
  }
  std::string GradientAttr(pugi::xml_node g, const char* name, const std::string& otherwise) const {
    for (int depth = 0; g && depth < 16; ++depth, g = Parent(g))
      if (g.attribute(name)) return g.attribute(name).value();
    return otherwise;
  }

  // A document gradient made from an SVG one (stops of the first element in its chain that has
  // any); None when it has no stops.
  GradientId MakeGradient(const std::string& id, const pugi::xml_node& g) {
    auto made = made_.find(id);
    if (made != made_.end()) return made->second;
    pugi::xml_node withStops = g;
    for (int depth = 0; withStops && !withStops.child("stop") && depth < 16; ++depth) withStops = Parent(withStops);
    Gradient out;
    out.name = id;
    out.type = std::string(g.name()) == "radialGradient" ? Gradient::Type::Radial : Gradient::Type::Linear;
    double last = 0;
    for (const pugi::xml_node& s : withStops.children("stop")) {
      auto p = Properties(s);
      std::string offset = p.count("offset") ? p["offset"] : "0";
      double at = Trim(offset).ends_with("%") ? Length(offset, 1).value_or(0) : FirstNumber(offset, 0);
      at = std::max(last, std::clamp(at, 0.0, 1.0));  // offsets never go back
      last = at;
      Rgba c = ParseColor(p.count("stop-color") ? p["stop-color"] : "black").value_or(Rgba{});
      double opacity = p.count("stop-opacity") ? FirstNumber(p["stop-opacity"], 1) : 1;
      out.stops.push_back({at * 100, 50, Color::Rgb(c.r, c.g, c.b), std::clamp(opacity, 0.0, 1.0)});
    }
    GradientId result = GradientId::None;
    if (!out.stops.empty()) {
      if (doc_->FindGradient(out.name) != GradientId::None) out.name += " " + std::to_string(made_.size() + 1);
      result = doc_->AddGradient(std::move(out));
    }
    made_[id] = result;
    return result;
  }

  // The paint of a fill or stroke; `box` is the element's own bounds in its user space.
  std::optional<Color> Paint(const std::string& value, const Style& st, const Ctm& ctm, const std::optional<Rect>& box) {
    std::string v = Trim(value);
    if (v == "none" || v.empty()) return std::nullopt;
    if (v == "currentColor") v = st.color;
    if (v.rfind("url(", 0) == 0) {
      size_t hash = v.find('#'), close = v.find(')');
      std::string id = hash != std::string::npos && close != std::string::npos ? v.substr(hash + 1, close - hash - 1) : "";
      auto it = gradients_.find(id);
      if (it == gradients_.end()) {
        // The fallback colour after the reference, else none.
        std::string fallback = close == std::string::npos ? "" : Trim(v.substr(close + 1));
        return fallback.empty() ? std::nullopt : Paint(fallback, st, ctm, box);
      }
      return GradientPaint(id, it->second, ctm, box);
    }
    auto c = ParseColor(v);
    if (!c) return std::nullopt;
    return Color::Rgb(c->r, c->g, c->b);
  }

  std::optional<Color> GradientPaint(const std::string& id, const pugi::xml_node& g, const Ctm& ctm,
                                     const std::optional<Rect>& box) {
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
    auto num = [&](const char* name, const char* otherwise) {
      std::string t = GradientAttr(g, name, otherwise);
      return Length(t, bbox ? 1 : 100).value_or(0);  // percentages of the box, or of a 100-unit view
    };
    Color c;
    if (std::string(g.name()) == "radialGradient") {
      double cx = num("cx", "50%"), cy = num("cy", "50%"), r = num("r", "50%");
      double fx = Length(GradientAttr(g, "fx", GradientAttr(g, "cx", "50%")), bbox ? 1 : 100).value_or(cx);
      double fy = Length(GradientAttr(g, "fy", GradientAttr(g, "cy", "50%")), bbox ? 1 : 100).value_or(cy);
      if (!(r > 0)) return std::nullopt;
      c = Color::Gradient(gid, {cx, cy}, 0, r);
      c.hiliteAngle = std::atan2(fy - cy, fx - cx) * 180 / M_PI;
      c.hiliteLength = std::min(1.0, std::hypot(fx - cx, fy - cy) / r);
    } else {
      double x1 = num("x1", "0%"), y1 = num("y1", "0%"), x2 = num("x2", "100%"), y2 = num("y2", "0%");
      double length = std::hypot(x2 - x1, y2 - y1);
      if (!(length > 0)) return std::nullopt;
      c = Color::Gradient(gid, {x1, y1}, std::atan2(y2 - y1, x2 - x1) * 180 / M_PI, length);
    }
    c.matrix = space;
    return c;
  }

  Style Inherit(const Style& parent, const std::map<std::string, std::string>& p) {
    Style s = parent;
    auto get = [&](const char* k) -> const std::string* {
      auto it = p.find(k);
      return it == p.end() || Trim(it->second) == "inherit" ? nullptr : &it->second;
    };
    if (auto v = get("fill")) s.fill = *v;
    if (auto v = get("stroke")) s.stroke = *v;
    if (auto v = get("color")) s.color = *v;
    if (auto v = get("stroke-width")) s.strokeWidth = Length(*v, 100).value_or(s.strokeWidth);
    if (auto v = get("stroke-linecap")) s.cap = *v == "round" ? LineCap::Round : *v == "square" ? LineCap::Projecting : LineCap::Butt;
    if (auto v = get("stroke-linejoin"))
      s.join = *v == "round" ? LineJoin::Round : *v == "bevel" ? LineJoin::Bevel : LineJoin::Miter;
    if (auto v = get("stroke-miterlimit")) s.miterLimit = FirstNumber(*v, 4);
    if (auto v = get("stroke-dasharray")) s.dash = Trim(*v) == "none" ? std::vector<double>{} : ParseSvgNumbers(*v);
    if (auto v = get("stroke-dashoffset")) s.dashOffset = Length(*v, 100).value_or(0);
    if (auto v = get("fill-rule")) s.evenOdd = Trim(*v) == "evenodd";
    if (auto v = get("font-family")) {
      std::string f = Trim(v->substr(0, v->find(',')));
      std::erase(f, '\'');
      std::erase(f, '"');
      if (!f.empty()) s.fontFamily = f;
    }
    if (auto v = get("font-size")) s.fontSize = Length(*v, s.fontSize).value_or(s.fontSize);
    if (auto v = get("visibility")) s.visible = Trim(*v) != "hidden" && Trim(*v) != "collapse";
    return s;
  }

  static double Opacity(const std::map<std::string, std::string>& p) {
    auto it = p.find("opacity");
    if (it == p.end()) return 1;
    return std::clamp(FirstNumber(it->second, 1), 0.0, 1.0);
  }

  void Children(const pugi::xml_node& n, ArtId container, const Ctm& ctm, const Style& style) {
    for (const pugi::xml_node& c : n.children()) Element(c, container, ctm, style);
  }

  void Element(const pugi::xml_node& n, ArtId container, const Ctm& parentCtm, const Style& parent) {
    if (n.type() != pugi::node_element) return;
    std::string name = n.name();
    auto p = Properties(n);
    if (p.count("display") && Trim(p["display"]) == "none") return;
    Style st = Inherit(parent, p);
    Ctm ctm = Compose(parentCtm, ParseTransform(p.count("transform") ? p["transform"] : ""));
    // Later elements paint over earlier ones: each goes in front of its container's children.
    ArtId made = ArtId::None;
    if (name == "g" || name == "a" || name == "svg") {
      made = doc_->NewArt(ArtKind::Group, Place::InsideTop, container);
      Children(n, made, ctm, st);
    } else if (name == "path") {
      made = Shape(ParseSvgPathData(p["d"]), container, ctm, st);
    } else if (name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
               name == "polygon") {
      made = Shape(BasicShape(name, p), container, ctm, st);
    } else if (name == "text") {
      made = Text(n, p, container, ctm, st);
    } else if (name == "image") {
      made = Image(n, p, container, ctm);
    }
    if (made == ArtId::None) return;
    Art& a = *doc_->art(made);
    if (p.count("id")) a.name = p["id"];
    a.opacity = Opacity(p);
    if (!st.visible && a.kind() != ArtKind::Group) a.hidden = true;
  }

  static std::vector<SvgSubpath> BasicShape(const std::string& name, std::map<std::string, std::string>& p) {
    auto len = [&](const char* k) { return Length(p[k], 100).value_or(0); };
    std::ostringstream d;
    d.precision(17);
    if (name == "rect") {
      double x = len("x"), y = len("y"), w = len("width"), h = len("height");
      double rx = p.count("rx") ? len("rx") : p.count("ry") ? len("ry") : 0;
      double ry = p.count("ry") ? len("ry") : rx;
      rx = std::min(rx, w / 2);
      ry = std::min(ry, h / 2);
      if (!(w > 0) || !(h > 0)) return {};
      if (rx > 0 && ry > 0)
        d << "M" << x + rx << "," << y << "H" << x + w - rx << "A" << rx << "," << ry << " 0 0 1 " << x + w << ","
          << y + ry << "V" << y + h - ry << "A" << rx << "," << ry << " 0 0 1 " << x + w - rx << "," << y + h << "H"
          << x + rx << "A" << rx << "," << ry << " 0 0 1 " << x << "," << y + h - ry << "V" << y + ry << "A" << rx
          << "," << ry << " 0 0 1 " << x + rx << "," << y << "Z";
      else
        d << "M" << x << "," << y << "H" << x + w << "V" << y + h << "H" << x << "Z";
    } else if (name == "circle" || name == "ellipse") {
      double cx = len("cx"), cy = len("cy");
      double rx = name == "circle" ? len("r") : len("rx"), ry = name == "circle" ? rx : len("ry");
      if (!(rx > 0) || !(ry > 0)) return {};
      d << "M" << cx + rx << "," << cy << "A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy + ry << "A" << rx << ","
        << ry << " 0 0 1 " << cx - rx << "," << cy << "A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy - ry << "A"
        << rx << "," << ry << " 0 0 1 " << cx + rx << "," << cy << "Z";
    } else if (name == "line") {
      d << "M" << len("x1") << "," << len("y1") << "L" << len("x2") << "," << len("y2");
    } else {
      std::vector<double> v = ParseSvgNumbers(p["points"]);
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

  ArtId Shape(std::vector<SvgSubpath> subpaths, ArtId container, const Ctm& ctm, const Style& st) {
    if (subpaths.empty()) return ArtId::None;
    std::optional<Rect> box = OwnBox(subpaths);
    PathStyle style;
    if (auto fill = Paint(st.fill, st, ctm, box)) {
      style.fillPaint = true;
      style.fill = *fill;
    }
    if (auto stroke = Paint(st.stroke, st, ctm, box)) {
      style.strokePaint = true;
      style.stroke = *stroke;
    }
    // Widths scale with the transform's mean scale (a uniform one keeps them exact).
    double scale = std::sqrt(std::abs(ctm.a * ctm.d - ctm.b * ctm.c));
    style.strokeWidth = st.strokeWidth * scale;
    style.cap = st.cap;
    style.join = st.join;
    style.miterLimit = std::max(1.0, st.miterLimit);
    for (double v : st.dash) style.dash.values.push_back(v * scale);
    style.dash.offset = st.dashOffset * scale;
    style.evenOdd = st.evenOdd;
    auto toPage = [&](SvgSubpath& s) {
      for (Segment& seg : s.segments) {
        seg.p = ctm.Apply(seg.p);
        seg.in = ctm.Apply(seg.in);
        seg.out = ctm.Apply(seg.out);
      }
    };
    ArtId made;
    if (subpaths.size() == 1) {
      made = doc_->NewArt(ArtKind::Path, Place::InsideTop, container);
    } else {
      made = doc_->NewArt(ArtKind::CompoundPath, Place::InsideTop, container);
    }
    for (SvgSubpath& s : subpaths) {
      toPage(s);
      ArtId path = subpaths.size() == 1 ? made : doc_->NewArt(ArtKind::Path, Place::InsideBottom, made);
      Art& a = *doc_->art(path);
      a.segments = std::move(s.segments);
      a.closed = s.closed;
      a.style = style;
    }
    return made;
  }

  ArtId Text(const pugi::xml_node& n, std::map<std::string, std::string>& p, ArtId container, const Ctm& ctm,
             const Style& st) {
    std::string content;
    for (const pugi::xpath_node& t : n.select_nodes(".//text()")) content += t.node().value();
    content = Trim(content);
    if (content.empty()) return ArtId::None;
    double x = FirstNumber(p["x"], 0), y = FirstNumber(p["y"], 0);
    ArtId frame = doc_->NewTextFrame(TextType::Point, Place::InsideTop, container);
    Art& a = *doc_->art(frame);
    // Text space (y up) to the element's space (y down), then to the page.
    a.text.matrix = Compose(ctm, Matrix{1, 0, 0, -1, x, y});
    CharFeatures f;
    f.font = st.fontFamily;
    f.fontSize = st.fontSize;  // the matrix carries the element's scale
    if (auto fill = Paint(st.fill, st, ctm, std::nullopt)) {
      f.fillColor = *fill;
    } else {
      f.fill = false;
    }
    if (auto stroke = Paint(st.stroke, st, ctm, std::nullopt)) {
      f.stroke = true;
      f.strokeColor = *stroke;
      f.lineWidth = st.strokeWidth;
    }
    doc_->story(a.text.story)->Insert(0, pexa_utf8::Utf8ToUtf16(content), f);
    return frame;
  }

  ArtId Image(const pugi::xml_node& n, std::map<std::string, std::string>& p, ArtId container, const Ctm& ctm) {
    std::string href = n.attribute("xlink:href") ? n.attribute("xlink:href").value() : n.attribute("href").value();
    RasterImage image;
    bool embedded = href.rfind("data:", 0) == 0;
    std::string file;
    if (embedded) {
      size_t comma = href.find(',');
      if (comma == std::string::npos || href.substr(0, comma).find(";base64") == std::string::npos) return ArtId::None;
      std::string data = href.substr(comma + 1);
      std::erase_if(data, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
      auto bytes = DecodeBase64(data);
      if (!bytes || !ReadPngBytes(*bytes, &image)) return ArtId::None;
    } else {
      file = (std::filesystem::path(folder_) / href).lexically_normal().string();
      if (href.rfind("file://", 0) == 0) file = href.substr(7);
      if (!ReadPngImage(file, &image)) return ArtId::None;
    }
    double x = Length(p["x"], 100).value_or(0), y = Length(p["y"], 100).value_or(0);
    double w = p.count("width") ? Length(p["width"], 100).value_or(image.width) : image.width;
    double h = p.count("height") ? Length(p["height"], 100).value_or(image.height) : image.height;
    if (image.width <= 0 || image.height <= 0 || !(w > 0) || !(h > 0)) return ArtId::None;
    Matrix place = Compose(ctm, Matrix{w / image.width, 0, 0, h / image.height, x, y});
    if (embedded) {
      ArtId made = doc_->NewArt(ArtKind::Raster, Place::InsideTop, container);
      image.matrix = place;
      doc_->art(made)->raster = std::move(image);
      return made;
    }
    ArtId made = doc_->NewArt(ArtKind::Placed, Place::InsideTop, container);
    Art& a = *doc_->art(made);
    a.placed.file = file;
    a.placed.image = std::move(image);
    a.placed.matrix = place;
    return made;
  }

  std::string folder_;
  std::unique_ptr<Document> doc_;
  std::map<std::string, pugi::xml_node> gradients_;
  std::map<std::string, GradientId> made_;
};

}  // namespace

std::unique_ptr<Document> ImportSvg(const std::string& text, const std::string& folder) {
  pugi::xml_document xml;
  pugi::xml_parse_result r = xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw DocumentFormatError(std::string("not an SVG file: ") + r.description() + " at byte " +
                                    std::to_string(r.offset));
  return Importer(folder).Run(xml);
}

std::unique_ptr<Document> ImportSvgFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DocumentFormatError("cannot read the SVG file " + path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > kMaxDocumentFileBytes) throw DocumentFormatError("the SVG file " + path + " is too large");
  try {
    return ImportSvg(text, std::filesystem::path(path).parent_path().string());
  } catch (const DocumentFormatError& e) {
    throw DocumentFormatError(path + ": " + e.what());
  }
}

}  // namespace simhost
