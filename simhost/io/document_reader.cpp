#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "simhost/io/base64.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"

namespace simhost {
namespace {

// Reads one JSON object of the file, refusing members it does not know, and names the place of
// each fault ("layers[0].art[2].style.fill").
using Value = JsonTape::Value;

class Fields {
 public:
  // An empty `known` reads members without refusing any.
  Fields(Value j, std::string where, const std::vector<std::string_view>& known)
      : Fields(j, std::move(where), known.data(), known.size()) {}
  Fields(Value j, std::string where, std::initializer_list<std::string_view> known)
      : Fields(j, std::move(where), known.begin(), known.size()) {}
  Fields(Value j, std::string where, const std::string_view* known, size_t count) : j_(j), where_(std::move(where)) {
    if (!j.IsObject()) Fail(where_, "expected an object");
    if (count == 0) return;
    for (const auto& [key, value] : j.AsObject())
      if (std::find(known, known + count, key) == known + count) Fail(At(std::string(key)), "unknown member");
  }

  [[noreturn]] static void Fail(const std::string& where, const std::string& why) {
    throw DocumentFormatError((where.empty() ? std::string("document") : where) + ": " + why);
  }
  std::string At(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
  Value Find(const char* key) const { return j_.Find(key); }
  Value Need(const char* key) const {
    Value v = j_.Find(key);
    if (v == nullptr) Fail(At(key), "missing");
    return v;
  }

  bool Bool(const char* key, bool otherwise) const {
    Value v = Find(key);
    if (v == nullptr) return otherwise;
    if (!v->IsBool()) Fail(At(key), "expected true or false");
    return v->AsBool();
  }
  double Number(const char* key, double otherwise) const {
    Value v = Find(key);
    if (v == nullptr) return otherwise;
    if (!v->IsNumber()) Fail(At(key), "expected a number");
    return v->AsNumber();
  }
  std::string String(const char* key, const std::string& otherwise) const {
    Value v = Find(key);
    if (v == nullptr) return otherwise;
    if (!v->IsString()) Fail(At(key), "expected a string");
    return std::string(v->AsString());
  }
  // An integer in [low, high].
  double Integer(const char* key, double otherwise, double low, double high) const {
    Value v = Find(key);
    if (v == nullptr) return otherwise;
    return IntegerOf(*v, At(key), low, high);
  }
  // The index of the member's text among `names`, which are listed in their enumeration's order;
  // absent, the first when `optional`.
  size_t Choice(const char* key, std::initializer_list<const char*> names, bool optional = true) const {
    Value v = Find(key);
    if (v == nullptr && optional) return 0;
    size_t i = 0;
    for (const char* name : names) {
      if (v != nullptr && v->IsString() && v->AsString() == name) return i;
      ++i;
    }
    std::string expected = "expected";
    i = 0;
    for (const char* name : names) {
      expected += std::string(i == 0 ? " \"" : i + 1 == names.size() ? " or \"" : ", \"") + name + "\"";
      ++i;
    }
    Fail(At(key), expected);
  }
  JsonTape::Range Array(const char* key) const {
    Value v = Need(key);
    if (!v.IsArray()) Fail(At(key), "expected an array");
    return v.AsArray();
  }

  static double IntegerOf(Value v, const std::string& where, double low, double high) {
    if (!v.IsNumber() || v.AsNumber() != std::floor(v.AsNumber()) || v.AsNumber() < low || v.AsNumber() > high)
      Fail(where, "expected an integer from " + Text(low) + " to " + Text(high));
    return v.AsNumber();
  }
  static std::string Text(double n) {
    std::ostringstream s;
    s.precision(17);
    s << n;
    return s.str();
  }
  // An array of exactly n numbers.
  static void Numbers(Value v, const std::string& where, size_t n, double* out) {
    if (!ExactNumbers(v, n, out)) Fail(where, "expected " + std::to_string(n) + " numbers");
  }
  // The same for the member `key`, whose place is named only when it is wrong.
  void NumbersOf(Value v, const char* key, size_t n, double* out) const {
    if (!ExactNumbers(v, n, out)) Fail(At(key), "expected " + std::to_string(n) + " numbers");
  }
  static bool ExactNumbers(Value v, size_t n, double* out) {
    if (!v.IsArray() || v.AsArray().size() != n) return false;
    for (Value item : v.AsArray()) {
      if (!item.IsNumber()) return false;
      *out++ = item.AsNumber();
    }
    return true;
  }
  Point PointOf(const char* key, Point otherwise) const {
    Value v = Find(key);
    if (v == nullptr) return otherwise;
    double xy[2];
    NumbersOf(v, key, 2, xy);
    return {xy[0], xy[1]};
  }

 private:
  Value j_;
  std::string where_;
};

std::string Index(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

class Reader {
 public:
  std::unique_ptr<Document> Read(Value root) {
    Fields f(root, "", {"format", "version", "rulerOrigin", "artboards", "customColors", "currentLayer", "layers",
                        "rulerUnits", "colorModel", "scale", "dictionary", "gradients", "stories"});
    if (f.String("format", "") != "pexa-document") Fields::Fail("format", "expected \"pexa-document\"");
    if (f.Number("version", 0) != 1) Fields::Fail("version", "expected 1");
    doc_ = std::make_unique<Document>();
    doc_->rulerOrigin() = f.PointOf("rulerOrigin", {});
    size_t i = 0;
    for (Value board : f.Array("artboards")) {
      Fields b(board, Index("artboards", i++), {"name", "bounds"});
      double r[4];
      Fields::Numbers(b.Need("bounds"), b.At("bounds"), 4, r);
      doc_->artboards().push_back({b.String("name", ""), {r[0], r[1], r[2], r[3]}});
    }
    if (f.Find("customColors")) {
      i = 0;
      for (Value custom : f.Array("customColors")) ReadCustom(custom, Index("customColors", i++));
    }
    if (f.Find("gradients")) {
      i = 0;
      for (Value gradient : f.Array("gradients")) ReadGradient(gradient, Index("gradients", i++));
    }
    if (f.Find("stories"))
      for (Value story : f.Array("stories")) stories_.push_back(story);
    DocumentSettings& st = doc_->settings();
    st.rulerUnits = static_cast<int16_t>(f.Integer("rulerUnits", 0, 0, 5));
    st.colorModel = static_cast<int16_t>(f.Integer("colorModel", 2, 0, 2));
    st.scale = f.Number("scale", 1);
    if (!(st.scale > 0) || !std::isfinite(st.scale)) Fields::Fail("scale", "expected a number above 0");
    if (Value d = f.Find("dictionary")) st.dictionary = ReadDictionary(d, "dictionary", 1);
    i = 0;
    for (Value layer : f.Array("layers")) ReadLayer(layer, Index("layers", i++), LayerId::None, 0);
    ThreadStories();
    std::vector<LayerId> walk;
    doc_->ForEachArtAndLayerGroup([&](const Art& a) {
      if (a.layer() != LayerId::None) walk.push_back(a.layer());
    });
    if (f.Find("currentLayer")) {
      if (walk.empty()) Fields::Fail("currentLayer", "the document has no layers");
      size_t current = static_cast<size_t>(f.Integer("currentLayer", 0, 0, static_cast<double>(walk.size() - 1)));
      doc_->SetCurrentLayer(walk[current]);
    }
    return std::move(doc_);
  }

 private:
  void ReadCustom(Value j, const std::string& where) {
    Fields f(j, where, {"name", "cmyk", "rgb", "lab", "spot", "registration"});
    CustomColor c;
    c.name = f.String("name", "");
    if (c.name.empty()) Fields::Fail(f.At("name"), "expected a name");
    if (doc_->FindCustomColor(c.name) != CustomColorId::None) Fields::Fail(f.At("name"), "named twice");
    if ((f.Find("cmyk") != nullptr) + (f.Find("rgb") != nullptr) + (f.Find("lab") != nullptr) > 1)
      Fields::Fail(where, "give one of \"cmyk\", \"rgb\" and \"lab\"");
    if (Value v = f.Find("cmyk")) {
      Fields::Numbers(v, f.At("cmyk"), 4, c.values.data());
    } else if (Value rgb = f.Find("rgb")) {
      c.model = CustomColor::Model::Rgb;
      Fields::Numbers(rgb, f.At("rgb"), 3, c.values.data());
    } else if (Value lab = f.Find("lab")) {
      c.model = CustomColor::Model::Lab;
      Fields::Numbers(lab, f.At("lab"), 3, c.values.data());
    } else {
      Fields::Fail(where, "expected \"cmyk\", \"rgb\" or \"lab\"");
    }
    c.spot = f.Bool("spot", true);
    c.registration = f.Bool("registration", false);
    doc_->AddCustomColor(std::move(c));
  }

  // `depth`: the containers around the layer's group.
  void ReadLayer(Value j, const std::string& where, LayerId parent, int depth) {
    std::vector<std::string_view> known = {"name", "locked", "hidden", "printable", "art"};
    if (parent != LayerId::None) known.push_back("kind");
    Fields f(j, where, known);
    size_t at = parent == LayerId::None ? doc_->Sublayers(LayerId::None).size() : SIZE_MAX;
    LayerId id = doc_->AddLayer(f.String("name", ""), at, parent);
    Layer& l = *doc_->layer(id);
    l.locked = f.Bool("locked", false);
    l.hidden = f.Bool("hidden", false);
    l.printable = f.Bool("printable", true);
    ArtId group = l.group;
    ReadChildren(f, group, depth + 1);
  }

  void ReadChildren(const Fields& f, ArtId container, int depth) {
    const char* key = doc_->IsLayerGroup(container) ? "art" : "children";
    size_t i = 0;
    for (Value item : f.Array(key)) ReadArt(item, Index(f.At(key), i++), container, depth);
  }

  // `depth`: the containers around the art.
  void ReadArt(Value j, const std::string& where, ArtId container, int depth) {
    if (!j.IsObject()) Fields::Fail(where, "expected an object");
    if (depth > kMaxArtDepth)
      Fields::Fail(where, "art nested deeper than " + std::to_string(kMaxArtDepth) + " containers");
    Fields kindOnly(j, where, {});
    size_t kind = kindOnly.Choice("kind", {"group", "path", "compoundPath", "text", "raster", "placed", "layer"}, false);
    if (kind == 6) {
      LayerId parent = doc_->LayerOfGroup(container);
      if (parent == LayerId::None) Fields::Fail(where, "a sublayer lies only among a layer's art");
      ReadLayer(j, where, parent, depth);
      return;
    }
    auto k = static_cast<ArtKind>(kind);
    std::vector<std::string_view> known = {"kind", "name",       "hidden",   "locked", "selected",   "opacity",
                                           "clip", "dictionary", "blendMode", "note",  "attributes", "key",
                                           "mask", "isolatedBlending", "knockout", "effects", "tags"};
    if (k == ArtKind::Group) known.insert(known.end(), {"clipped", "children", "maskLock", "plugin"});
    if (k == ArtKind::Path) known.insert(known.end(), {"closed", "segments", "style", "guide"});
    if (k == ArtKind::CompoundPath) known.push_back("children");
    if (k == ArtKind::TextFrame)
      known.insert(known.end(), {"story", "thread", "type", "orientation", "matrix", "pathStart", "closed", "segments"});
    if (k == ArtKind::Raster) known.insert(known.end(), {"image", "matrix", "overprint", "colorize"});
    if (k == ArtKind::Placed) known.insert(known.end(), {"file", "embedded", "matrix", "image"});
    Fields f(j, where, known);
    const Value plugin = f.Find("plugin");  // known only for groups
    ArtId id = plugin ? ReadPluginArt(plugin, f.At("plugin"), container)
             : k == ArtKind::TextFrame
                   ? doc_->NewTextFrame(static_cast<TextType>(f.Choice("type", {"point", "area", "path"})),
                                        Place::InsideBottom, container)
                   : doc_->NewArt(k, Place::InsideBottom, container);
    if (id == ArtId::None) Fields::Fail(where, "a compound path holds only paths");
    Art& a = *doc_->art(id);
    a.name = f.String("name", "");
    a.hidden = f.Bool("hidden", false);
    a.locked = f.Bool("locked", false);
    a.selected = f.Bool("selected", false);
    a.opacity = f.Number("opacity", 1);
    a.clip = f.Bool("clip", false);
    a.blendMode = static_cast<int32_t>(f.Integer("blendMode", 0, 0, 15));
    a.isolatedBlending = f.Bool("isolatedBlending", false);
    a.knockout = f.Bool("knockout", false);
    a.note = f.String("note", "");
    a.keptAttributes = static_cast<uint32_t>(f.Integer("attributes", 0, 0, UINT32_MAX));
    if (a.keptAttributes & ~kKeptAttributeBits) Fields::Fail(f.At("attributes"), "only bits 0x10000 and 0x40000 are kept");
    if (f.Bool("key", false)) doc_->settings().keyArt = id;
    if (Value d = f.Find("dictionary")) a.dictionary = ReadDictionary(d, f.At("dictionary"), 1);
    if (Value m = f.Find("mask")) ReadMask(m, f.At("mask"), id, depth + 1);
    if (Value e = f.Find("effects")) a.appearance = ReadEffects(e, f.At("effects"));
    if (Value t = f.Find("tags")) ReadTags(t, f.At("tags"), &a.tags);
    if (k == ArtKind::Path) {
      a.closed = f.Bool("closed", false);
      a.guide = f.Bool("guide", false);
      ReadSegments(f, a);
      if (Value s = f.Find("style")) {
        // Art drawn alike shares one style.
        PathStyle style = ReadStyle(s, f.At("style"));
        if (lastStyled_ != nullptr && lastStyled_->style() == style)
          a.ShareStyle(*lastStyled_);
        else
          a.style() = std::move(style);
        lastStyled_ = &a;
      }
      return;
    }
    if (k == ArtKind::TextFrame) return ReadText(f, id);
    if (k == ArtKind::Raster) {
      a.raster() = ReadImage(f.Need("image"), f.At("image"));
      a.raster().matrix = ReadMatrix(f, "matrix");
      a.raster().overprint = f.Bool("overprint", false);
      if (Value c = f.Find("colorize")) a.raster().colorize = ReadColor(c, f.At("colorize"));
      return;
    }
    if (k == ArtKind::Placed) {
      a.placed().file = f.String("file", "");
      a.placed().embedded = f.Bool("embedded", false);
      a.placed().matrix = ReadMatrix(f, "matrix");
      a.placed().image = ReadImage(f.Need("image"), f.At("image"));
      return;
    }
    if (k == ArtKind::Group) {
      a.clipped = f.Bool("clipped", false);
      a.maskLock = f.Bool("maskLock", false);
    }
    ReadChildren(f, id, depth + 1);
    if (plugin) {
      const Art& p = *doc_->art(id);
      if (p.children().size() != 2 || doc_->art(p.children()[0])->kind() != ArtKind::Group ||
          doc_->art(p.children()[1])->kind() != ArtKind::Group)
        Fields::Fail(where, "plugin art holds its edit group and its result group");
    }
  }

  // {"group": NAME, "data": TEXT}: plugin art, its two groups read as its children.
  ArtId ReadPluginArt(Value j, const std::string& where, ArtId container) {
    Fields f(j, where, {"group", "data"});
    ArtId id = doc_->NewPluginArt(Place::InsideBottom, container);
    if (id == ArtId::None) Fields::Fail(where, "no plugin art here");
    const std::vector<ArtId> made = doc_->art(id)->children();
    for (ArtId child : made)
      if (!doc_->Delete(child)) Fields::Fail(where, "no plugin art here");
    doc_->art(id)->plugin().group = f.String("group", "");
    doc_->art(id)->plugin().data = f.String("data", "");
    return id;
  }

  // {"name": "text", ...}: the art's text tags.
  static void ReadTags(Value j, const std::string& where, std::map<std::string, std::string>* tags) {
    if (!j.IsObject()) Fields::Fail(where, "expected an object of text tags");
    for (const auto& [name, value] : j.AsObject()) {
      const std::string key(name);
      if (!value.IsString()) Fields::Fail(where + "." + key, "expected a text");
      (*tags)[key] = std::string(value.AsString());
    }
  }

  static Matrix ReadMatrix(const Fields& f, const char* key) {
    Value v = f.Find(key);
    if (v == nullptr) return {};
    double m[6];
    f.NumbersOf(v, key, 6, m);
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
  }

  static RasterImage ReadImage(Value j, const std::string& where) {
    Fields f(j, where, {"width", "height", "colorSpace", "bitsPerPixel", "originalColorSpace", "flags", "pixels"});
    RasterImage r;
    r.width = static_cast<int32_t>(f.Integer("width", 0, 0, 65535));
    r.height = static_cast<int32_t>(f.Integer("height", 0, 0, 65535));
    r.colorSpace = static_cast<int16_t>(f.Integer("colorSpace", 255, 0, 255));
    r.bitsPerPixel = static_cast<int16_t>(f.Integer("bitsPerPixel", 0, 0, 255));
    r.originalColorSpace = static_cast<int16_t>(f.Integer("originalColorSpace", 255, -1, 255));
    r.flags = static_cast<int16_t>(f.Integer("flags", 0, INT16_MIN, INT16_MAX));
    bool empty = r.width == 0 || r.height == 0;
    if (!RasterImage::ValidFormat(r.colorSpace, r.bitsPerPixel) && !(empty && r.colorSpace == 255 && r.bitsPerPixel == 0))
      Fields::Fail(where, "expected a colour space and depth the host holds");
    auto pixels = DecodeBase64(f.String("pixels", ""));
    if (!pixels) Fields::Fail(f.At("pixels"), "expected base64");
    const size_t bytes = static_cast<size_t>(std::max(0, r.RowBytes())) * static_cast<size_t>(r.height);
    if (pixels->size() != bytes) Fields::Fail(f.At("pixels"), "expected " + std::to_string(bytes) + " bytes");
    r.pixels = std::move(*pixels);
    return r;
  }

  void ReadGradient(Value j, const std::string& where) {
    Fields f(j, where, {"name", "type", "stops"});
    Gradient g;
    g.name = f.String("name", "");
    if (g.name.empty()) Fields::Fail(f.At("name"), "expected a name");
    if (doc_->FindGradient(g.name) != GradientId::None) Fields::Fail(f.At("name"), "named twice");
    g.type = static_cast<Gradient::Type>(f.Choice("type", {"linear", "radial"}));
    size_t i = 0;
    for (Value stopValue : f.Array("stops")) {
      Fields s(stopValue, Index(f.At("stops"), i++), {"ramp", "mid", "color", "opacity"});
      GradientStop stop{s.Number("ramp", 0), s.Number("mid", 50), ReadColor(s.Need("color"), s.At("color")),
                        s.Number("opacity", 1)};
      if (stop.color.kind == Color::Kind::Gradient) Fields::Fail(s.At("color"), "a stop's colour is a solid colour");
      g.stops.push_back(stop);
    }
    doc_->AddGradient(std::move(g));
  }

  static void FeatureValue(const Fields& f, const char* key, std::optional<std::string>& v) {
    if (f.Find(key)) v = f.String(key, "");
  }
  static void FeatureValue(const Fields& f, const char* key, std::optional<bool>& v) {
    if (f.Find(key)) v = f.Bool(key, false);
  }
  static void FeatureValue(const Fields& f, const char* key, std::optional<double>& v) {
    if (f.Find(key)) v = f.Number(key, 0);
  }
  static void FeatureValue(const Fields& f, const char* key, std::optional<int32_t>& v) {
    if (f.Find(key)) v = static_cast<int32_t>(f.Integer(key, 0, INT32_MIN, INT32_MAX));
  }
  void FeatureValue(const Fields& f, const char* key, std::optional<Color>& v) const {
    if (Value c = f.Find(key)) v = ReadColor(c, f.At(key));
  }

  // Runs of features, each as long as its "length"; together exactly as long as the text.
  template <class F, class Read>
  static void ReadRuns(const Fields& story, const char* key, size_t size, std::vector<F>& out, Read read) {
    out.assign(size, F{});
    if (!story.Find(key)) return;
    size_t at = 0, i = 0;
    for (Value run : story.Array(key)) {
      std::string where = Index(story.At(key), i++);
      F features = read(run, where);
      auto length = static_cast<size_t>(Fields(run, where, {}).Integer("length", 0, 1, double(size)));
      if (at + length > size) Fields::Fail(where, "runs past the end of the text");
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + length),
                features);
      at += length;
    }
    if (at != size) Fields::Fail(story.At(key), "runs that do not cover the text");
  }

  void ReadText(const Fields& f, ArtId id) {
    Art& a = *doc_->art(id);
    a.text().orientation = static_cast<int16_t>(f.Integer("orientation", 0, 0, 1));
    a.text().matrix = ReadMatrix(f, "matrix");
    a.text().pathStart = f.Number("pathStart", 0);
    if (a.text().type != TextType::Point) {
      a.closed = f.Bool("closed", false);
      ReadSegments(f, a);
    }
    double count = static_cast<double>(stories_.size());
    if (count == 0) Fields::Fail(f.At("story"), "the document has no stories");
    auto index = static_cast<size_t>(f.Integer("story", 0, 0, count - 1));
    auto thread = static_cast<size_t>(f.Integer("thread", 0, 0, 1e6));
    auto& frames = threads_[index];
    if (frames.count(thread) != 0) Fields::Fail(f.At("thread"), "a story has one frame at each place of its thread");
    if (thread > 0 && a.text().type == TextType::Point) Fields::Fail(f.At("thread"), "point text is not threaded");
    frames[thread] = id;
  }

  // Each story read into its first frame's, the other frames threaded after it in order.
  void ThreadStories() {
    for (size_t i = 0; i < stories_.size(); ++i) {
      std::string where = Index("stories", i);
      auto it = threads_.find(i);
      if (it == threads_.end()) Fields::Fail(where, "no text frame shows it");
      const auto& frames = it->second;
      if (frames.begin()->first != 0 || frames.rbegin()->first != frames.size() - 1)
        Fields::Fail(where, "its frames are not threaded from 0 on without a gap");
      ArtId first = frames.begin()->second;
      ArtId previous = first;
      for (const auto& [at, frame] : frames)
        if (at > 0) {
          if (!doc_->Thread(frame, previous)) Fields::Fail(where, "point text is not threaded");
          previous = frame;
        }
      Story& story = *doc_->story(doc_->art(first)->text().story);
      Fields s(stories_[i], where, {"text", "chars", "paragraphs"});
      story.text = pexa_utf8::Utf8ToUtf16(s.String("text", ""));
      ReadRuns(s, "chars", story.text.size(), story.chars, [this](Value j, const std::string& at) {
        std::vector<std::string_view> known{"length"};
#define PEXA_KNOWN(m) known.push_back(#m);
        PEXA_CHAR_ATTRIBUTES(PEXA_KNOWN)
#undef PEXA_KNOWN
        Fields run(j, at, known);
        CharFeatures features;
#define PEXA_READ(m) FeatureValue(run, #m, features.m);
        PEXA_CHAR_ATTRIBUTES(PEXA_READ)
#undef PEXA_READ
        return features;
      });
      ReadRuns(s, "paragraphs", story.text.size(), story.paras, [](Value j, const std::string& at) {
        std::vector<std::string_view> known{"length"};
#define PEXA_KNOWN(m) known.push_back(#m);
        PEXA_PARA_ATTRIBUTES(PEXA_KNOWN)
#undef PEXA_KNOWN
        Fields run(j, at, known);
        ParaFeatures features;
#define PEXA_READ(m) FeatureValue(run, #m, features.m);
        PEXA_PARA_ATTRIBUTES(PEXA_READ)
#undef PEXA_READ
        return features;
      });
    }
  }

  void ReadMask(Value j, const std::string& where, ArtId owner, int depth) {
    Fields f(j, where, {"art", "linked", "disabled", "inverted", "clipping"});
    doc_->CreateMask(owner);
    OpacityMask& m = *doc_->art(owner)->mask;
    m.linked = f.Bool("linked", true);
    m.disabled = f.Bool("disabled", false);
    m.inverted = f.Bool("inverted", false);
    m.clipping = f.Bool("clipping", true);
    ArtId group = m.art;
    size_t i = 0;
    for (Value item : f.Array("art")) ReadArt(item, Index(f.At("art"), i++), group, depth + 1);
  }

  static Dictionary ReadDictionary(Value j, const std::string& where, int depth) {
    if (!j.IsObject()) Fields::Fail(where, "expected an object");
    if (depth > kMaxDictionaryDepth)
      Fields::Fail(where, "dictionaries nested deeper than " + std::to_string(kMaxDictionaryDepth) + " levels");
    Dictionary d;
    for (const auto& [name, v] : j.AsObject()) {
      const std::string key(name);
      std::string at = where + "." + key;
      if (v.IsBool()) {
        d[key] = v.AsBool();
      } else if (v.IsString()) {
        d[key] = std::string(v.AsString());
      } else if (Value n = v.Find("integer"); n && v.AsObject().size() == 1) {
        d[key] = static_cast<int32_t>(Fields::IntegerOf(n, at + ".integer", INT32_MIN, INT32_MAX));
      } else if (Value r = v.Find("real"); r && v.AsObject().size() == 1) {
        if (!r->IsNumber()) Fields::Fail(at + ".real", "expected a number");
        d[key] = r->AsNumber();
      } else if (Value n = v.Find("dictionary"); n && v.AsObject().size() == 1) {
        d[key] = ReadDictionary(n, at + ".dictionary", depth + 1);
      } else {
        Fields::Fail(at, "expected true, false, a string, {\"integer\": n}, {\"real\": x} or {\"dictionary\": {...}}");
      }
    }
    return d;
  }

  // A selected path's anchors are selected unless a segment says otherwise.
  static void ReadSegments(const Fields& f, Art& a) {
    const JsonTape::Range list = f.Array("segments");
    const std::string where = f.At("segments");
    a.segments.reserve(list.size());
    size_t i = 0;
    for (Value segment : list) a.segments.push_back(ReadSegment(segment, Index(where, i++), a.selected ? 1 : 0));
  }

  static Segment ReadSegment(Value j, const std::string& where, uint16_t selection) {
    Fields f(j, where, {"p", "in", "out", "corner", "selection"});
    Segment s;
    double p[2];
    f.NumbersOf(f.Need("p"), "p", 2, p);
    s.p = {p[0], p[1]};
    s.in = f.PointOf("in", s.p);
    s.out = f.PointOf("out", s.p);
    s.corner = f.Bool("corner", false);
    s.selection = static_cast<uint16_t>(f.Integer("selection", selection, 0, UINT16_MAX));
    return s;
  }

  Appearance ReadEffects(Value j, const std::string& where) const {
    Fields f(j, where, {"first", "second", "fill", "stroke", "unsafe"});
    Appearance fx;
    const std::pair<const char*, std::vector<LiveEffect>*> lists[] = {
        {"first", &fx.first}, {"second", &fx.second}, {"fill", &fx.fill}, {"stroke", &fx.stroke}};
    for (const auto& [key, list] : lists) {
      if (f.Find(key) == nullptr) continue;
      size_t i = 0;
      for (Value item : f.Array(key)) {
        Fields e(item, Index(f.At(key), i++), {"name", "dx", "dy", "radius", "opacity", "color"});
        LiveEffect effect;
        effect.name = e.String("name", "");
        effect.dx = e.Number("dx", 0);
        effect.dy = e.Number("dy", 0);
        effect.radius = e.Number("radius", 0);
        effect.opacity = e.Number("opacity", 1);
        if (!(effect.radius >= 0)) Fields::Fail(e.At("radius"), "expected a number from 0");
        if (!(effect.opacity >= 0 && effect.opacity <= 1)) Fields::Fail(e.At("opacity"), "expected a number from 0 to 1");
        if (Value c = e.Find("color")) effect.color = ReadColor(c, e.At("color"));
        list->push_back(effect);
      }
    }
    fx.unsafe = f.Bool("unsafe", false);
    return fx;
  }

  Color ReadColor(Value j, const std::string& where) const {
    if (j.IsString() && j.AsString() == "none") return Color::None();
    const char* expected =
        "expected \"none\", {\"gray\": g}, {\"cmyk\": [...]}, {\"rgb\": [...]} or {\"custom\": name}";
    std::string kind;
    for (const char* k : {"gray", "cmyk", "rgb", "custom", "gradient"})
      if (j.Find(k)) kind = kind.empty() ? k : "twice";
    Color c;
    if (kind == "gray") {
      Fields f(j, where, {"gray"});
      c = Color::Gray(f.Number("gray", 0));
    } else if (kind == "cmyk") {
      Fields f(j, where, {"cmyk"});
      c.kind = Color::Kind::Cmyk;
      Fields::Numbers(f.Need("cmyk"), f.At("cmyk"), 4, c.values.data());
    } else if (kind == "rgb") {
      Fields f(j, where, {"rgb"});
      c.kind = Color::Kind::Rgb;
      Fields::Numbers(f.Need("rgb"), f.At("rgb"), 3, c.values.data());
    } else if (kind == "gradient") {
      Fields f(j, where, {"gradient", "origin", "angle", "length", "matrix", "hiliteAngle", "hiliteLength"});
      std::string name = f.String("gradient", "");
      GradientId id = doc_->FindGradient(name);
      if (id == GradientId::None) Fields::Fail(f.At("gradient"), "no gradient is named \"" + name + "\"");
      c = Color::Gradient(id, f.PointOf("origin", {}), f.Number("angle", 0), f.Number("length", 0));
      c.matrix = ReadMatrix(f, "matrix");
      c.hiliteAngle = f.Number("hiliteAngle", 0);
      c.hiliteLength = f.Number("hiliteLength", 0);
    } else if (kind == "custom") {
      Fields f(j, where, {"custom", "tint"});
      std::string name = f.String("custom", "");
      CustomColorId id = doc_->FindCustomColor(name);
      if (id == CustomColorId::None) Fields::Fail(f.At("custom"), "no custom colour is named \"" + name + "\"");
      c = Color::Custom(id, f.Number("tint", 0));
    } else {
      Fields::Fail(where, expected);
    }
    return c;
  }

  PathStyle ReadStyle(Value j, const std::string& where) const {
    Fields f(j, where,
             {"fill", "fillPaint", "fillOverprint", "stroke", "strokePaint", "strokeOverprint", "strokeWidth", "cap",
              "join", "miterLimit", "dash", "dashOffset", "evenOdd"});
    PathStyle s;
    if (Value c = f.Find("fill")) s.fill = ReadColor(c, f.At("fill"));
    s.fillPaint = f.Bool("fillPaint", s.fill.kind != Color::Kind::None);
    s.fillOverprint = f.Bool("fillOverprint", false);
    if (Value c = f.Find("stroke")) s.stroke = ReadColor(c, f.At("stroke"));
    s.strokePaint = f.Bool("strokePaint", s.stroke.kind != Color::Kind::None);
    s.strokeOverprint = f.Bool("strokeOverprint", false);
    s.strokeWidth = f.Number("strokeWidth", s.strokeWidth);
    s.cap = static_cast<LineCap>(f.Choice("cap", {"butt", "round", "projecting"}));
    s.join = static_cast<LineJoin>(f.Choice("join", {"miter", "round", "bevel"}));
    s.miterLimit = f.Number("miterLimit", s.miterLimit);
    if (Value d = f.Find("dash")) {
      if (!d->IsArray()) Fields::Fail(f.At("dash"), "expected an array of numbers");
      for (Value v : d->AsArray()) {
        if (!v.IsNumber()) Fields::Fail(f.At("dash"), "expected an array of numbers");
        s.dash.values.push_back(v.AsNumber());
      }
    }
    s.dash.offset = f.Number("dashOffset", 0);
    s.evenOdd = f.Bool("evenOdd", false);
    return s;
  }

  std::unique_ptr<Document> doc_;
  std::vector<Value> stories_;
  const Art* lastStyled_ = nullptr;  // the path whose style was read last
  std::map<size_t, std::map<size_t, ArtId>> threads_;  // story index -> place in its thread -> frame
};

}  // namespace

std::unique_ptr<Document> ReadDocumentJson(const std::string& text) {
  std::optional<JsonTape> tape;
  try {
    tape.emplace(JsonTape::Parse(text));
  } catch (const std::runtime_error& e) {
    std::string why = e.what();
    // The text nests deeper than any document the writer writes.
    if (why.find("nesting too deep") != std::string::npos)
      why = "art nested deeper than " + std::to_string(kMaxArtDepth) + " containers (" + why + ")";
    throw DocumentFormatError(why);
  }
  return Reader().Read(tape->Root());
}

std::unique_ptr<Document> LoadDocumentFile(const std::string& path) {
  auto refuse = [&](const std::string& why) { throw DocumentFormatError("cannot read the document " + path + why); };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) refuse(": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse("");
  const std::string tooLarge = ": it is larger than the " + std::to_string(kMaxJsonDocumentFileBytes >> 20) +
                               " MiB a document may hold";
  // A file's size is known before it is read; an endless one (a device, a pipe) stops at the cap.
  if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > kMaxJsonDocumentFileBytes &&
      !ec)
    refuse(tooLarge);
  std::string text;
  if (const auto size = std::filesystem::file_size(path, ec); !ec) text.reserve(size);
  std::vector<char> buffer(size_t{1} << 16);
  do {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    text.append(buffer.data(), static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxJsonDocumentFileBytes) refuse(tooLarge);
  } while (in);
  if (in.bad()) refuse("");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  try {
    return ReadDocumentJson(text);
  } catch (const DocumentFormatError& e) {
    throw DocumentFormatError(path + ": " + e.what());
  }
}

}  // namespace simhost
