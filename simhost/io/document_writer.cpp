#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/utf8.h"
#include "simhost/io/base64.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"

namespace simhost {
namespace {

// Defaults are compared bit for bit, so that -0 and 0 both survive.
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool Same(Point a, Point b) { return Same(a.x, b.x) && Same(a.y, b.y); }

Json Numbers(std::initializer_list<double> values) {
  Json a = Json::MakeArray();
  for (double v : values) a.Push(v);
  return a;
}

Json PointJson(Point p) { return Numbers({p.x, p.y}); }

// Refuses art nested deeper than kMaxArtDepth containers, and dictionaries deeper than
// kMaxDictionaryDepth, before anything recurses: the walk keeps its own stack.
void CheckDepth(const Document& doc) {
  auto dictionaries = [](const Dictionary& top) {
    std::vector<std::pair<const Dictionary*, int>> open = {{&top, 1}};
    while (!open.empty()) {
      auto [d, depth] = open.back();
      open.pop_back();
      if (depth > kMaxDictionaryDepth)
        throw DocumentFormatError("the document nests dictionaries deeper than " +
                                  std::to_string(kMaxDictionaryDepth) + " levels");
      for (const auto& [key, value] : *d)
        if (auto* inner = std::get_if<Boxed<Dictionary>>(&value)) open.emplace_back(&**inner, depth + 1);
    }
  };
  dictionaries(doc.state().dictionary);
  std::vector<std::pair<ArtId, int>> open;  // art and the containers around it
  for (LayerId l : doc.Sublayers(LayerId::None)) open.emplace_back(doc.layer(l)->group, 0);
  while (!open.empty()) {
    auto [id, depth] = open.back();
    open.pop_back();
    const Art* a = doc.art(id);
    if (a == nullptr) continue;
    if (depth > kMaxArtDepth)
      throw DocumentFormatError("the document nests art deeper than " + std::to_string(kMaxArtDepth) +
                                " containers, more than a document file holds");
    if (a->dictionary) dictionaries(*a->dictionary);
    if (a->mask) open.emplace_back(a->mask->art, depth + 1);
    for (ArtId child : a->children()) open.emplace_back(child, depth + 1);
  }
}

class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  Json DocumentJson() {
    CheckDepth(doc_);
    Json j = Json::MakeObject();
    j.Set("format", "pexa-document");
    j.Set("version", 1);
    j.Set("rulerOrigin", PointJson(doc_.rulerOrigin()));
    Json boards = Json::MakeArray();
    for (const Artboard& b : doc_.artboards()) {
      Json o = Json::MakeObject();
      o.Set("name", b.name);
      o.Set("bounds", Numbers({b.bounds.left, b.bounds.top, b.bounds.right, b.bounds.bottom}));
      boards.Push(std::move(o));
    }
    j.Set("artboards", std::move(boards));
    Json customs = Json::MakeArray();
    for (const auto& [id, c] : doc_.customColors()) customs.Push(Custom(c));
    if (!customs.AsArray().empty()) j.Set("customColors", std::move(customs));
    Json gradients = Json::MakeArray();
    for (const auto& [id, g] : doc_.gradients()) gradients.Push(GradientJson(g));
    if (!gradients.AsArray().empty()) j.Set("gradients", std::move(gradients));
    // Stories are numbered as the reader makes them: in the order their first frames are read.
    for (LayerId l : doc_.Sublayers(LayerId::None)) NumberStories(*doc_.art(doc_.layer(l)->group));
    Json stories = Json::MakeArray();
    for (StoryId id : storyOrder_) stories.Push(StoryJson(*doc_.story(id)));
    if (!stories.AsArray().empty()) j.Set("stories", std::move(stories));
    std::vector<LayerId> walk;
    doc_.ForEachArtAndLayerGroup([&](const Art& a) {
      if (a.layer() != LayerId::None) walk.push_back(a.layer());
    });
    for (size_t i = 0; i < walk.size(); ++i)
      if (walk[i] == doc_.currentLayer() && i != 0) j.Set("currentLayer", static_cast<double>(i));
    const DocumentState& st = doc_.state();
    if (st.rulerUnits != 0) j.Set("rulerUnits", static_cast<double>(st.rulerUnits));
    if (st.colorModel != 2) j.Set("colorModel", static_cast<double>(st.colorModel));
    if (!Same(st.scale, 1)) j.Set("scale", st.scale);
    if (!st.dictionary.empty()) j.Set("dictionary", DictionaryJson(st.dictionary));
    Json list = Json::MakeArray();
    for (LayerId l : doc_.Sublayers(LayerId::None)) list.Push(LayerJson(*doc_.layer(l)));
    j.Set("layers", std::move(list));
    return j;
  }

 private:
  static Json Custom(const CustomColor& c) {
    Json o = Json::MakeObject();
    o.Set("name", c.name);
    const auto& v = c.values;
    if (c.model == CustomColor::Model::Cmyk)
      o.Set("cmyk", Numbers({v[0], v[1], v[2], v[3]}));
    else
      o.Set(c.model == CustomColor::Model::Rgb ? "rgb" : "lab", Numbers({v[0], v[1], v[2]}));
    if (!c.spot) o.Set("spot", false);
    if (c.registration) o.Set("registration", true);
    return o;
  }

  Json LayerJson(const Layer& l) const {
    Json o = Json::MakeObject();
    o.Set("name", l.name);
    if (l.locked) o.Set("locked", true);
    if (l.hidden) o.Set("hidden", true);
    if (!l.printable) o.Set("printable", false);
    o.Set("art", Children(*doc_.art(l.group)));
    return o;
  }

  Json Children(const Art& a) const {
    Json list = Json::MakeArray();
    for (ArtId id : a.children()) {
      const Art& child = *doc_.art(id);
      if (child.layer() != LayerId::None) {
        Json sub = LayerJson(*doc_.layer(child.layer()));
        Json tagged = Json::MakeObject();
        tagged.Set("kind", "layer");
        for (const auto& [key, value] : sub.AsObject()) tagged.Set(key, value);
        list.Push(std::move(tagged));
      } else {
        list.Push(ArtJson(child));
      }
    }
    return list;
  }

  // The live effects: each list that has any, and "unsafe" when the parser may not change them.
  Json EffectsJson(const Appearance& fx) const {
    Json o = Json::MakeObject();
    const std::pair<const char*, const std::vector<LiveEffect>*> lists[] = {
        {"first", &fx.first}, {"second", &fx.second}, {"fill", &fx.fill}, {"stroke", &fx.stroke}};
    for (const auto& [key, list] : lists) {
      if (list->empty()) continue;
      Json effects = Json::MakeArray();
      for (const LiveEffect& e : *list) {
        Json j = Json::MakeObject();
        j.Set("name", e.name);
        if (!Same(e.dx, 0)) j.Set("dx", e.dx);
        if (!Same(e.dy, 0)) j.Set("dy", e.dy);
        if (!Same(e.radius, 0)) j.Set("radius", e.radius);
        if (!Same(e.opacity, 1)) j.Set("opacity", e.opacity);
        if (e.color != Color::Gray(1)) j.Set("color", ColorJson(e.color));
        effects.Push(std::move(j));
      }
      o.Set(key, std::move(effects));
    }
    if (fx.unsafe) o.Set("unsafe", true);
    return o;
  }

  Json ArtJson(const Art& a) const {
    Json o = Json::MakeObject();
    static constexpr const char* kKinds[] = {"group", "path", "compoundPath", "text", "raster", "placed"};
    o.Set("kind", kKinds[static_cast<size_t>(a.kind())]);
    if (!a.name.empty()) o.Set("name", a.name);
    if (a.hidden) o.Set("hidden", true);
    if (a.locked) o.Set("locked", true);
    if (a.selected) o.Set("selected", true);
    if (!Same(a.opacity, 1)) o.Set("opacity", a.opacity);
    if (a.blendMode != 0) o.Set("blendMode", static_cast<double>(a.blendMode));
    if (a.isolatedBlending) o.Set("isolatedBlending", true);
    if (a.knockout) o.Set("knockout", true);
    if (a.clip) o.Set("clip", true);
    if (a.keptAttributes != 0) o.Set("attributes", static_cast<double>(a.keptAttributes));
    if (!a.note.empty()) o.Set("note", a.note);
    if (!a.tags.empty()) {
      Json tags = Json::MakeObject();
      for (const auto& [name, value] : a.tags) tags.Set(name, value);
      o.Set("tags", std::move(tags));
    }
    if (doc_.state().keyArt == a.id()) o.Set("key", true);
    if (a.dictionary) o.Set("dictionary", DictionaryJson(*a.dictionary));
    if (a.appearance != Appearance{}) o.Set("effects", EffectsJson(a.appearance));
    if (a.mask) {
      Json m = Json::MakeObject();
      m.Set("art", Children(*doc_.art(a.mask->art)));
      if (!a.mask->linked) m.Set("linked", false);
      if (a.mask->disabled) m.Set("disabled", true);
      if (a.mask->inverted) m.Set("inverted", true);
      if (!a.mask->clipping) m.Set("clipping", false);
      o.Set("mask", std::move(m));
    }
    switch (a.kind()) {
      case ArtKind::Group:
        if (a.clipped) o.Set("clipped", true);
        if (a.maskLock) o.Set("maskLock", true);
        o.Set("children", Children(a));
        break;
      case ArtKind::CompoundPath:
        o.Set("children", Children(a));
        break;
      case ArtKind::TextFrame:
        TextJson(a, o);
        break;
      case ArtKind::Raster:
        o.Set("image", ImageJson(a.raster));
        if (!(a.raster.matrix == Matrix{})) o.Set("matrix", MatrixJson(a.raster.matrix));
        if (a.raster.overprint) o.Set("overprint", true);
        if (a.raster.colorize) o.Set("colorize", ColorJson(*a.raster.colorize));
        break;
      case ArtKind::Placed:
        o.Set("file", a.placed.file);
        if (a.placed.embedded) o.Set("embedded", true);
        if (!(a.placed.matrix == Matrix{})) o.Set("matrix", MatrixJson(a.placed.matrix));
        o.Set("image", ImageJson(a.placed.image));
        break;
      case ArtKind::Path: {
        if (a.closed) o.Set("closed", true);
        if (a.guide) o.Set("guide", true);
        Json segments = Json::MakeArray();
        for (const Segment& s : a.segments) segments.Push(SegmentJson(s));
        o.Set("segments", std::move(segments));
        Json style = StyleJson(a.style);
        if (!style.AsObject().empty()) o.Set("style", std::move(style));
        break;
      }
    }
    return o;
  }

  static Json MatrixJson(const Matrix& m) { return Numbers({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

  static Json ImageJson(const RasterImage& r) {
    Json o = Json::MakeObject();
    o.Set("width", static_cast<double>(r.width));
    o.Set("height", static_cast<double>(r.height));
    o.Set("colorSpace", static_cast<double>(r.colorSpace));
    o.Set("bitsPerPixel", static_cast<double>(r.bitsPerPixel));
    if (r.originalColorSpace != 255) o.Set("originalColorSpace", static_cast<double>(r.originalColorSpace));
    if (r.flags != 0) o.Set("flags", static_cast<double>(r.flags));
    o.Set("pixels", EncodeBase64(r.pixels));
    return o;
  }

  Json GradientJson(const Gradient& g) const {
    Json o = Json::MakeObject();
    o.Set("name", g.name);
    if (g.type == Gradient::Type::Radial) o.Set("type", "radial");
    Json stops = Json::MakeArray();
    for (const GradientStop& st : g.stops) {
      Json j = Json::MakeObject();
      j.Set("ramp", st.rampPoint);
      if (!Same(st.midPoint, 50)) j.Set("mid", st.midPoint);
      j.Set("color", ColorJson(st.color));
      if (!Same(st.opacity, 1)) j.Set("opacity", st.opacity);
      stops.Push(std::move(j));
    }
    o.Set("stops", std::move(stops));
    return o;
  }

  static void FeatureValue(Json& o, const char* key, const std::optional<std::string>& v) {
    if (v) o.Set(key, *v);
  }
  static void FeatureValue(Json& o, const char* key, const std::optional<bool>& v) {
    if (v) o.Set(key, *v);
  }
  template <class T>
  static void FeatureValue(Json& o, const char* key, const std::optional<T>& v) {
    if (v) o.Set(key, static_cast<double>(*v));
  }
  void FeatureValue(Json& o, const char* key, const std::optional<Color>& v) const {
    if (v) o.Set(key, ColorJson(*v));
  }

  // Runs of equal features, each with its length in UTF-16 units; none when all are unassigned.
  template <class F, class Write>
  static Json Runs(const std::vector<F>& list, Write write) {
    Json runs = Json::MakeArray();
    for (size_t i = 0; i < list.size();) {
      size_t j = i;
      while (j < list.size() && list[j] == list[i]) ++j;
      Json r = write(list[i]);
      r.Set("length", static_cast<double>(j - i));
      runs.Push(std::move(r));
      i = j;
    }
    bool plain = list.empty() || (runs.AsArray().size() == 1 && list[0] == F{});
    return plain ? Json() : runs;
  }

  Json StoryJson(const Story& st) const {
    Json o = Json::MakeObject();
    o.Set("text", pexa_utf8::Utf16ToUtf8(st.text));
    Json chars = Runs(st.chars, [this](const CharFeatures& f) {
      Json j = Json::MakeObject();
#define PEXA_WRITE(m) FeatureValue(j, #m, f.m);
      PEXA_CHAR_ATTRIBUTES(PEXA_WRITE)
#undef PEXA_WRITE
      return j;
    });
    if (!chars.IsNull()) o.Set("chars", std::move(chars));
    Json paras = Runs(st.paras, [this](const ParaFeatures& f) {
      Json j = Json::MakeObject();
#define PEXA_WRITE(m) FeatureValue(j, #m, f.m);
      PEXA_PARA_ATTRIBUTES(PEXA_WRITE)
#undef PEXA_WRITE
      return j;
    });
    if (!paras.IsNull()) o.Set("paragraphs", std::move(paras));
    return o;
  }

  // Walks the art as ArtJson writes it (a mask before its art's children).
  void NumberStories(const Art& container) {
    for (ArtId id : container.children()) {
      const Art& a = *doc_.art(id);
      if (a.mask) NumberStories(*doc_.art(a.mask->art));
      if (a.kind() == ArtKind::TextFrame) {
        const Story* st = doc_.story(a.text.story);
        if (st != nullptr && !st->frames.empty() && st->frames.front() == id) storyOrder_.push_back(a.text.story);
      }
      NumberStories(a);
    }
  }

  void TextJson(const Art& a, Json& o) const {
    auto index = std::find(storyOrder_.begin(), storyOrder_.end(), a.text.story) - storyOrder_.begin();
    o.Set("story", static_cast<double>(index));
    if (const Story* st = doc_.story(a.text.story)) {
      auto at = std::find(st->frames.begin(), st->frames.end(), a.id()) - st->frames.begin();
      if (at != 0) o.Set("thread", static_cast<double>(at));
    }
    static constexpr const char* kTypes[] = {"point", "area", "path"};
    if (a.text.type != TextType::Point) o.Set("type", kTypes[static_cast<size_t>(a.text.type)]);
    if (a.text.orientation != 0) o.Set("orientation", static_cast<double>(a.text.orientation));
    if (!(a.text.matrix == Matrix{})) o.Set("matrix", MatrixJson(a.text.matrix));
    if (!Same(a.text.pathStart, 0)) o.Set("pathStart", a.text.pathStart);
    if (a.text.type != TextType::Point) {
      if (a.closed) o.Set("closed", true);
      Json segments = Json::MakeArray();
      for (const Segment& seg : a.segments) segments.Push(SegmentJson(seg));
      o.Set("segments", std::move(segments));
    }
  }

  static Json DictionaryJson(const Dictionary& d) {
    Json o = Json::MakeObject();
    for (const auto& [key, value] : d) {
      if (auto* b = std::get_if<bool>(&value)) {
        o.Set(key, *b);
      } else if (auto* s = std::get_if<std::string>(&value)) {
        o.Set(key, *s);
      } else if (auto* d = std::get_if<Boxed<Dictionary>>(&value)) {
        Json tagged = Json::MakeObject();
        tagged.Set("dictionary", DictionaryJson(**d));
        o.Set(key, std::move(tagged));
      } else {
        Json tagged = Json::MakeObject();
        if (auto* i = std::get_if<int32_t>(&value))
          tagged.Set("integer", static_cast<double>(*i));
        else
          tagged.Set("real", std::get<double>(value));
        o.Set(key, std::move(tagged));
      }
    }
    return o;
  }

  static Json SegmentJson(const Segment& s) {
    Json o = Json::MakeObject();
    o.Set("p", PointJson(s.p));
    if (!Same(s.in, s.p)) o.Set("in", PointJson(s.in));
    if (!Same(s.out, s.p)) o.Set("out", PointJson(s.out));
    if (s.corner) o.Set("corner", true);
    if (s.selection != 0) o.Set("selection", static_cast<double>(s.selection));
    return o;
  }

  Json ColorJson(const Color& c) const {
    if (c.kind == Color::Kind::None) return Json("none");
    Json o = Json::MakeObject();
    const auto& v = c.values;
    switch (c.kind) {
      case Color::Kind::Gray:
        o.Set("gray", v[0]);
        break;
      case Color::Kind::Cmyk:
        o.Set("cmyk", Numbers({v[0], v[1], v[2], v[3]}));
        break;
      case Color::Kind::Rgb:
        o.Set("rgb", Numbers({v[0], v[1], v[2]}));
        break;
      case Color::Kind::Custom: {
        const CustomColor* custom = doc_.customColor(c.custom);
        if (custom == nullptr) throw DocumentFormatError("a colour refers to a custom colour the document lacks");
        o.Set("custom", custom->name);
        if (!Same(c.tint, 0)) o.Set("tint", c.tint);
        break;
      }
      case Color::Kind::Gradient: {
        const Gradient* g = doc_.gradient(c.gradient);
        if (g == nullptr) throw DocumentFormatError("a colour refers to a gradient the document lacks");
        o.Set("gradient", g->name);
        o.Set("origin", PointJson(c.origin));
        if (!Same(c.angle, 0)) o.Set("angle", c.angle);
        o.Set("length", c.length);
        if (!(c.matrix == Matrix{})) o.Set("matrix", MatrixJson(c.matrix));
        if (!Same(c.hiliteAngle, 0)) o.Set("hiliteAngle", c.hiliteAngle);
        if (!Same(c.hiliteLength, 0)) o.Set("hiliteLength", c.hiliteLength);
        break;
      }
      case Color::Kind::None:
        break;
    }
    return o;
  }

  Json StyleJson(const PathStyle& s) const {
    const PathStyle d;
    Json o = Json::MakeObject();
    if (!(s.fill == d.fill)) o.Set("fill", ColorJson(s.fill));
    if (s.fillPaint != (s.fill.kind != Color::Kind::None)) o.Set("fillPaint", s.fillPaint);
    if (s.fillOverprint) o.Set("fillOverprint", true);
    if (!(s.stroke == d.stroke)) o.Set("stroke", ColorJson(s.stroke));
    if (s.strokePaint != (s.stroke.kind != Color::Kind::None)) o.Set("strokePaint", s.strokePaint);
    if (s.strokeOverprint) o.Set("strokeOverprint", true);
    if (!Same(s.strokeWidth, d.strokeWidth)) o.Set("strokeWidth", s.strokeWidth);
    if (s.cap != d.cap) o.Set("cap", s.cap == LineCap::Round ? "round" : "projecting");
    if (s.join != d.join) o.Set("join", s.join == LineJoin::Round ? "round" : "bevel");
    if (!Same(s.miterLimit, d.miterLimit)) o.Set("miterLimit", s.miterLimit);
    if (!s.dash.values.empty()) {
      Json values = Json::MakeArray();
      for (double v : s.dash.values) values.Push(v);
      o.Set("dash", std::move(values));
    }
    if (!Same(s.dash.offset, 0)) o.Set("dashOffset", s.dash.offset);
    if (s.evenOdd) o.Set("evenOdd", true);
    return o;
  }

  const Document& doc_;
  std::vector<StoryId> storyOrder_;
};

}  // namespace

std::string WriteDocumentJson(const Document& doc) {
  Json j = Writer(doc).DocumentJson();
  try {
    return j.PrettyCompact();
  } catch (const std::runtime_error&) {
    throw DocumentFormatError("the document holds a number that is not finite");
  }
}

void SaveDocumentFile(const Document& doc, const std::string& path) {
  std::string text = WriteDocumentJson(doc);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw DocumentFormatError("cannot write the document " + path);
}

}  // namespace simhost
