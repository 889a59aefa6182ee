/*
 * Turns a document into compact JSON, either as one string or straight into a file. Nesting depth
 * is checked first with explicit stacks, because the writer itself recurses through layers, art,
 * masks and dictionaries. Definitions come before the art that uses them: custom colours,
 * gradients, then stories, which a pass over the art numbers so that text frames can refer to them
 * by index. Many members are left out when they hold their default, so a reader has to assume the
 * same defaults. Saving goes through a temporary file that takes the target's place only once the
 * text is complete.
 */
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Compact JSON written as it goes: members and items separated where they need it, numbers in
// their shortest form that reads back the same. With a stream, the text goes to it a piece at a
// time.
class Out {
 public:
  // Without a sink the whole text gathers in text_ and Take returns it. With one, the caller still
  // has to write what Take returns, since the last piece is not flushed here.
  explicit Out(std::ostream* sink = nullptr) : sink_(sink) {}
  void Open(char bracket) {
    // Runs before the push, so that the comma belongs to the enclosing container and the new one
    // starts with no items.
    Separate();
    text_.push_back(bracket);
    first_.push_back(true);
    // The 1 MiB limit is tested only when a bracket opens, so one long string, such as a raster's
    // pixels, can carry the buffer past it until the next Open.
    if (sink_ != nullptr && text_.size() > (size_t{1} << 20)) Flush();
  }
  // Needs a sink. Only the text is dropped: first_ and afterKey_ stay, so separators come out
  // right across pieces.
  void Flush() {
    sink_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
  void Close(char bracket) {
    text_.push_back(bracket);
    first_.pop_back();
  }
  // The key of the open object's next member; its value follows.
  void Key(std::string_view key) {
    Separate();
    Quote(key);
    text_.push_back(':');
    afterKey_ = true;
  }
  // JSON has no form for infinity or NaN, so they end the write with an exception. Whole values
  // print without a fraction: 3.0 becomes 3.
  void Number(double d) {
    if (!std::isfinite(d)) throw DocumentFormatError("the document holds a number that is not finite");
    Separate();
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    text_.append(buf, ec == std::errc() ? end : buf);
  }
  void String(std::string_view s) {
    Separate();
    Quote(s);
  }
  void Bool(bool b) {
    Separate();
    text_ += b ? "true" : "false";
  }
  void Numbers(std::initializer_list<double> values) {
    Open('[');
    for (double v : values) Number(v);
    Close(']');
  }
  void PointOf(Point p) { Numbers({p.x, p.y}); }
  // A member of each kind: the key, then the value.
  void Member(std::string_view key, double d) {
    Key(key);
    Number(d);
  }
  void Member(std::string_view key, std::string_view s) {
    Key(key);
    String(s);
  }
  // Without this overload a string literal would pick the bool one, because pointer to bool is a
  // built-in conversion and ranks above the conversion to string_view. In the same way an int
  // would be ambiguous between double and bool, which is why callers cast their integers to
  // double.
  void Member(std::string_view key, const char* s) { Member(key, std::string_view(s)); }
  void Member(std::string_view key, bool b) {
    Key(key);
    Bool(b);
  }
  // Moves the text out, so it is meant to be called once, after the last Close.
  std::string Take() { return std::move(text_); }

 private:
  // Called before every key and value. A value right after its key takes no comma, one at the top
  // level has no container to count in, and any other is preceded by a comma unless it is the
  // first. For [1,2] the flag is true at 1 and false at 2, so only 2 gets the comma.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (first_.empty()) return;
    if (!first_.back()) text_.push_back(',');
    first_.back() = false;
  }
  void Quote(std::string_view s) {
    // Plain text is copied as it is; anything else goes through the escaping of every host file.
    const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
      text_.push_back('"');
      text_.append(s);
      text_.push_back('"');
    } else {
      text_ += QuoteJson(std::string(s));
    }
  }
  std::ostream* sink_;
  std::string text_;
  // One flag for each open bracket, innermost last: true until that container has received its
  // first item. Each Open needs its Close to keep the two in step.
  std::vector<bool> first_;
  // Set by Key and cleared by the value that follows it.
  bool afterKey_ = false;
};

// Refuses art nested deeper than kMaxArtDepth containers, and dictionaries deeper than
// kMaxDictionaryDepth, before anything recurses: the walk keeps its own stack.
void CheckDepth(const Document& doc) {
  // The outermost dictionary counts as level 1, and a level equal to the limit still passes. The
  // stack holds pointers into the document, which stays unchanged during the walk.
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
  // The groups of the top layers start at 0, so art directly in a top layer is at depth 1.
  // Sublayers are reached as children of their parent's group and count as containers too.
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
    // A mask's art counts one level deeper than the art it masks, because the writer recurses into
    // it in the same way as into children.
    if (a->mask) open.emplace_back(a->mask->art, depth + 1);
    for (ArtId child : a->children()) open.emplace_back(child, depth + 1);
  }
}

// Writes one document once: the text and the story tables build up over the call and are not
// reset.
class Writer {
 public:
  explicit Writer(const Document& doc, std::ostream* sink = nullptr) : doc_(doc), out_(sink) {}

  // The text, or what is left of it when it went to a stream.
  std::string DocumentJson() {
    // Has to come first, as NumberStories, Children and DictionaryJson recurse with no limit of
    // their own.
    CheckDepth(doc_);
    out_.Open('{');
    out_.Member("format", "pexa-document");
    out_.Member("version", 1.0);
    out_.Key("rulerOrigin");
    out_.PointOf(doc_.rulerOrigin());
    out_.Key("artboards");
    out_.Open('[');
    for (const Artboard& b : doc_.artboards()) {
      out_.Open('{');
      out_.Member("name", b.name);
      out_.Key("bounds");
      out_.Numbers({b.bounds.left, b.bounds.top, b.bounds.right, b.bounds.bottom});
      out_.Close('}');
    }
    out_.Close(']');
    // Written ahead of the art because colours refer to these entries by name, not by id.
    if (!doc_.customColors().empty()) {
      out_.Key("customColors");
      out_.Open('[');
      for (const auto& [id, c] : doc_.customColors()) Custom(c);
      out_.Close(']');
    }
    if (!doc_.gradients().empty()) {
      out_.Key("gradients");
      out_.Open('[');
      for (const auto& [id, g] : doc_.gradients()) GradientJson(g);
      out_.Close(']');
    }
    // Stories are numbered as the reader makes them: in the order their first frames are read.
    for (LayerId l : doc_.Sublayers(LayerId::None)) NumberStories(*doc_.art(doc_.layer(l)->group));
    if (!storyOrder_.empty()) {
      out_.Key("stories");
      out_.Open('[');
      for (StoryId id : storyOrder_) StoryJson(*doc_.story(id));
      out_.Close(']');
    }
    // Layer ids mean nothing outside this document, so the current layer is saved as its position
    // in this walk. A current layer at position 0 is left out, and the same order is needed to
    // find the layer again.
    std::vector<LayerId> walk;
    doc_.ForEachArtAndLayerGroup([&](const Art& a) {
      if (a.layer() != LayerId::None) walk.push_back(a.layer());
    });
    for (size_t i = 0; i < walk.size(); ++i)
      if (walk[i] == doc_.currentLayer() && i != 0) out_.Member("currentLayer", static_cast<double>(i));
    const DocumentState& st = doc_.state();
    if (st.rulerUnits != 0) out_.Member("rulerUnits", static_cast<double>(st.rulerUnits));
    if (st.colorModel != 2) out_.Member("colorModel", static_cast<double>(st.colorModel));
    if (!Same(st.scale, 1)) out_.Member("scale", st.scale);
    if (!st.dictionary.empty()) {
      out_.Key("dictionary");
      DictionaryJson(st.dictionary);
    }
    out_.Key("layers");
    out_.Open('[');
    for (LayerId l : doc_.Sublayers(LayerId::None)) LayerJson(*doc_.layer(l), false);
    out_.Close(']');
    out_.Close('}');
    return out_.Take();
  }

 private:
  void Custom(const CustomColor& c) {
    out_.Open('{');
    out_.Member("name", c.name);
    const auto& v = c.values;
    // The model decides how many of the values count: four for CMYK, three for RGB and Lab.
    if (c.model == CustomColor::Model::Cmyk) {
      out_.Key("cmyk");
      out_.Numbers({v[0], v[1], v[2], v[3]});
    } else {
      out_.Key(c.model == CustomColor::Model::Rgb ? "rgb" : "lab");
      out_.Numbers({v[0], v[1], v[2]});
    }
    // Spot is the default here, so it is the false value that gets written.
    if (!c.spot) out_.Member("spot", false);
    if (c.registration) out_.Member("registration", true);
    out_.Close('}');
  }

  // A sublayer among its parent's art is tagged with its kind first.
  void LayerJson(const Layer& l, bool tagged) {
    out_.Open('{');
    if (tagged) out_.Member("kind", "layer");
    out_.Member("name", l.name);
    if (l.locked) out_.Member("locked", true);
    if (l.hidden) out_.Member("hidden", true);
    if (!l.printable) out_.Member("printable", false);
    out_.Key("art");
    Children(*doc_.art(l.group));
    out_.Close('}');
  }

  // Writes the children of a container, not the container itself. A child that is a layer's group
  // goes to LayerJson, which comes back here for that layer's art; other art goes to ArtJson,
  // which does the same for groups, compound paths and masks.
  void Children(const Art& a) {
    out_.Open('[');
    for (ArtId id : a.children()) {
      const Art& child = *doc_.art(id);
      if (child.layer() != LayerId::None)
        LayerJson(*doc_.layer(child.layer()), true);
      else
        ArtJson(child);
    }
    out_.Close(']');
  }

  // The live effects: each list that has any, and "unsafe" when the parser may not change them.
  void EffectsJson(const Appearance& fx) {
    out_.Open('{');
    // Pairs each list with its JSON key, and the array's order is the order in the file.
    const std::pair<const char*, const std::vector<LiveEffect>*> lists[] = {
        {"first", &fx.first}, {"second", &fx.second}, {"fill", &fx.fill}, {"stroke", &fx.stroke}};
    for (const auto& [key, list] : lists) {
      if (list->empty()) continue;
      out_.Key(key);
      out_.Open('[');
      for (const LiveEffect& e : *list) {
        out_.Open('{');
        out_.Member("name", e.name);
        if (!Same(e.dx, 0)) out_.Member("dx", e.dx);
        if (!Same(e.dy, 0)) out_.Member("dy", e.dy);
        if (!Same(e.radius, 0)) out_.Member("radius", e.radius);
        if (!Same(e.opacity, 1)) out_.Member("opacity", e.opacity);
        if (e.color != Color::Gray(1)) {
          out_.Key("color");
          ColorJson(e.color);
        }
        out_.Close('}');
      }
      out_.Close(']');
    }
    if (fx.unsafe) out_.Member("unsafe", true);
    out_.Close('}');
  }

  void ArtJson(const Art& a) {
    out_.Open('{');
    // Indexed by the numeric value of ArtKind, so the names have to stay in the order of that
    // enum.
    static constexpr const char* kKinds[] = {"group", "path", "compoundPath", "text", "raster", "placed"};
    out_.Member("kind", kKinds[static_cast<size_t>(a.kind())]);
    if (!a.name.empty()) out_.Member("name", a.name);
    if (a.hidden) out_.Member("hidden", true);
    if (a.locked) out_.Member("locked", true);
    if (a.selected) out_.Member("selected", true);
    if (!Same(a.opacity, 1)) out_.Member("opacity", a.opacity);
    if (a.blendMode != 0) out_.Member("blendMode", static_cast<double>(a.blendMode));
    if (a.isolatedBlending) out_.Member("isolatedBlending", true);
    if (a.knockout) out_.Member("knockout", true);
    if (a.clip) out_.Member("clip", true);
    if (a.keptAttributes != 0) out_.Member("attributes", static_cast<double>(a.keptAttributes));
    if (!a.note.empty()) out_.Member("note", a.note);
    if (!a.tags.empty()) {
      out_.Key("tags");
      out_.Open('{');
      for (const auto& [name, value] : a.tags) out_.Member(name, value);
      out_.Close('}');
    }
    // The key art is recorded once in the document's state, and is saved as a flag on the art it
    // names instead of as an id.
    if (doc_.state().keyArt == a.id()) out_.Member("key", true);
    if (a.dictionary) {
      out_.Key("dictionary");
      DictionaryJson(*a.dictionary);
    }
    if (a.appearance != Appearance{}) {
      out_.Key("effects");
      EffectsJson(a.appearance);
    }
    // The mask is written before the kind's own members and children. NumberStories relies on this
    // order, so moving the block would put story numbers out of step with the file.
    if (a.mask) {
      out_.Key("mask");
      out_.Open('{');
      out_.Key("art");
      Children(*doc_.art(a.mask->art));
      // Linked and clipping default to true, disabled and inverted to false; each is written only
      // in its other state.
      if (!a.mask->linked) out_.Member("linked", false);
      if (a.mask->disabled) out_.Member("disabled", true);
      if (a.mask->inverted) out_.Member("inverted", true);
      if (!a.mask->clipping) out_.Member("clipping", false);
      out_.Close('}');
    }
    switch (a.kind()) {
      case ArtKind::Group:
        // Plugin art is an ordinary group with an extra member, so its children are still written
        // below.
        if (a.IsPluginArt()) {
          out_.Key("plugin");
          out_.Open('{');
          out_.Member("group", a.plugin().group);
          out_.Member("data", a.plugin().data);
          out_.Close('}');
        }
        if (a.clipped) out_.Member("clipped", true);
        if (a.maskLock) out_.Member("maskLock", true);
        out_.Key("children");
        Children(a);
        break;
      case ArtKind::CompoundPath:
        out_.Key("children");
        Children(a);
        break;
      case ArtKind::TextFrame:
        TextJson(a);
        break;
      case ArtKind::Raster:
        out_.Key("image");
        ImageJson(a.raster());
        if (!(a.raster().matrix == Matrix{})) MatrixJson("matrix", a.raster().matrix);
        if (a.raster().overprint) out_.Member("overprint", true);
        if (a.raster().colorize) {
          out_.Key("colorize");
          ColorJson(*a.raster().colorize);
        }
        break;
      case ArtKind::Placed:
        out_.Member("file", a.placed().file);
        if (a.placed().embedded) out_.Member("embedded", true);
        if (!(a.placed().matrix == Matrix{})) MatrixJson("matrix", a.placed().matrix);
        out_.Key("image");
        ImageJson(a.placed().image);
        break;
      case ArtKind::Path:
        if (a.closed) out_.Member("closed", true);
        if (a.guide) out_.Member("guide", true);
        SegmentsJson(a);
        StyleJson(a.style());
        break;
    }
    out_.Close('}');
  }

  // Callers leave out an identity matrix where it is optional; here all six numbers are written.
  void MatrixJson(const char* key, const Matrix& m) {
    out_.Key(key);
    out_.Numbers({m.a, m.b, m.c, m.d, m.tx, m.ty});
  }

  void ImageJson(const RasterImage& r) {
    out_.Open('{');
    out_.Member("width", static_cast<double>(r.width));
    out_.Member("height", static_cast<double>(r.height));
    out_.Member("colorSpace", static_cast<double>(r.colorSpace));
    out_.Member("bitsPerPixel", static_cast<double>(r.bitsPerPixel));
    // 255 is the value treated as the default and left out.
    if (r.originalColorSpace != 255) out_.Member("originalColorSpace", static_cast<double>(r.originalColorSpace));
    if (r.flags != 0) out_.Member("flags", static_cast<double>(r.flags));
    // The pixel bytes are held as one Base64 string, about a third longer than the data.
    out_.Member("pixels", EncodeBase64(r.pixels));
    out_.Close('}');
  }

  void GradientJson(const Gradient& g) {
    out_.Open('{');
    out_.Member("name", g.name);
    if (g.type == Gradient::Type::Radial) out_.Member("type", "radial");
    out_.Key("stops");
    out_.Open('[');
    for (const GradientStop& st : g.stops) {
      out_.Open('{');
      out_.Member("ramp", st.rampPoint);
      if (!Same(st.midPoint, 50)) out_.Member("mid", st.midPoint);
      out_.Key("color");
      ColorJson(st.color);
      if (!Same(st.opacity, 1)) out_.Member("opacity", st.opacity);
      out_.Close('}');
    }
    out_.Close(']');
    out_.Close('}');
  }

  // These overloads write nothing for an unassigned feature. The ones for strings, booleans and
  // colours win over the template, which casts everything else, enums included, to a number.
  // Without the bool overload, true would be written as 1.
  void FeatureValue(const char* key, const std::optional<std::string>& v) {
    if (v) out_.Member(key, *v);
  }
  void FeatureValue(const char* key, const std::optional<bool>& v) {
    if (v) out_.Member(key, *v);
  }
  template <class T>
  void FeatureValue(const char* key, const std::optional<T>& v) {
    if (v) out_.Member(key, static_cast<double>(*v));
  }
  void FeatureValue(const char* key, const std::optional<Color>& v) {
    if (!v) return;
    out_.Key(key);
    ColorJson(*v);
  }

  // Runs of equal features, each with its length in UTF-16 units; none when all are unassigned.
  template <class F, class Write>
  void Runs(const char* key, const std::vector<F>& list, Write write) {
    // An empty list and one of only default features both write no key, so the two look alike in
    // the file.
    if (list.empty() || std::all_of(list.begin(), list.end(), [](const F& f) { return f == F{}; })) return;
    out_.Key(key);
    out_.Open('[');
    // Each pass takes the longest stretch equal to its first entry. With features A A B, the first
    // run has i = 0 and j = 2 and gets length 2, and the second gets length 1. The lengths add up
    // to the size of the list, so runs with nothing assigned are kept to hold their place.
    for (size_t i = 0; i < list.size();) {
      size_t j = i;
      while (j < list.size() && list[j] == list[i]) ++j;
      out_.Open('{');
      write(list[i]);
      out_.Member("length", static_cast<double>(j - i));
      out_.Close('}');
      i = j;
    }
    out_.Close(']');
  }

  void StoryJson(const Story& st) {
    out_.Open('{');
    out_.Member("text", pexa_utf8::Utf16ToUtf8(st.text));
    Runs("chars", st.chars, [this](const CharFeatures& f) {
// The member's own name becomes its JSON key, so renaming a feature in the attribute list also
// changes the file format.
#define PEXA_WRITE(m) FeatureValue(#m, f.m);
      PEXA_CHAR_ATTRIBUTES(PEXA_WRITE)
#undef PEXA_WRITE
    });
    Runs("paragraphs", st.paras, [this](const ParaFeatures& f) {
#define PEXA_WRITE(m) FeatureValue(#m, f.m);
      PEXA_PARA_ATTRIBUTES(PEXA_WRITE)
#undef PEXA_WRITE
    });
    out_.Close('}');
  }

  // Walks the art as ArtJson writes it (a mask before its art's children).
  void NumberStories(const Art& container) {
    for (ArtId id : container.children()) {
      const Art& a = *doc_.art(id);
      if (a.mask) NumberStories(*doc_.art(a.mask->art));
      if (a.kind() == ArtKind::TextFrame) {
        const Story* st = doc_.story(a.text().story);
        // Only the first frame of a thread gives its story a number. A later frame met earlier in
        // the walk does not, which keeps numbers in the order in which first frames appear.
        if (st != nullptr && !st->frames.empty() && st->frames.front() == id) {
          // The size is read before the push, so it is the index the story is about to take: the
          // first story gets 0, the next 1.
          storyIndex_.emplace(a.text().story, storyOrder_.size());
          storyOrder_.push_back(a.text().story);
        }
      }
      NumberStories(a);
    }
  }

  void TextJson(const Art& a) {
    auto index = storyIndex_.find(a.text().story);
    // A story that was never numbered gets the count of stories, one past the last valid index: 3
    // when stories 0 to 2 exist.
    out_.Member("story", static_cast<double>(index == storyIndex_.end() ? storyOrder_.size() : index->second));
    if (const Story* st = doc_.story(a.text().story)) {
      // The frame's place in its story's thread. The first frame is at 0 and writes nothing, the
      // second writes 1.
      auto at = std::find(st->frames.begin(), st->frames.end(), a.id()) - st->frames.begin();
      if (at != 0) out_.Member("thread", static_cast<double>(at));
    }
    static constexpr const char* kTypes[] = {"point", "area", "path"};
    if (a.text().type != TextType::Point) out_.Member("type", kTypes[static_cast<size_t>(a.text().type)]);
    if (a.text().orientation != 0) out_.Member("orientation", static_cast<double>(a.text().orientation));
    if (!(a.text().matrix == Matrix{})) MatrixJson("matrix", a.text().matrix);
    if (!Same(a.text().pathStart, 0)) out_.Member("pathStart", a.text().pathStart);
    // Point text has no outline, so segments are written only for area and path text.
    if (a.text().type != TextType::Point) {
      if (a.closed) out_.Member("closed", true);
      SegmentsJson(a);
    }
  }

  void DictionaryJson(const Dictionary& d) {
    out_.Open('{');
    for (const auto& [key, value] : d) {
      out_.Key(key);
      // Booleans and strings stand for themselves. Numbers are wrapped to keep their type, since
      // the integer 3 and the real 3.0 would both print as 3: they become {"integer":3} and
      // {"real":3}. A nested dictionary is wrapped as well, so that its own keys cannot be
      // mistaken for those type names.
      if (auto* b = std::get_if<bool>(&value)) {
        out_.Bool(*b);
      } else if (auto* s = std::get_if<std::string>(&value)) {
        out_.String(*s);
      } else if (auto* inner = std::get_if<Boxed<Dictionary>>(&value)) {
        out_.Open('{');
        out_.Key("dictionary");
        DictionaryJson(**inner);
        out_.Close('}');
      } else {
        out_.Open('{');
        if (auto* i = std::get_if<int32_t>(&value))
          out_.Member("integer", static_cast<double>(*i));
        else
          out_.Member("real", std::get<double>(value));
        out_.Close('}');
      }
    }
    out_.Close('}');
  }

  // A selected path's anchors are selected unless a segment says otherwise.
  void SegmentsJson(const Art& a) {
    // The selection value that each segment is expected to have, so that only exceptions take up
    // space.
    const uint16_t selection = a.selected ? 1 : 0;
    out_.Key("segments");
    out_.Open('[');
    for (const Segment& s : a.segments) {
      out_.Open('{');
      out_.Key("p");
      out_.PointOf(s.p);
      // A handle that lies exactly on its anchor is left out, so a corner without handles writes
      // only its point.
      if (!Same(s.in, s.p)) {
        out_.Key("in");
        out_.PointOf(s.in);
      }
      if (!Same(s.out, s.p)) {
        out_.Key("out");
        out_.PointOf(s.out);
      }
      if (s.corner) out_.Member("corner", true);
      if (s.selection != selection) out_.Member("selection", static_cast<double>(s.selection));
      out_.Close('}');
    }
    out_.Close(']');
  }

  void ColorJson(const Color& c) {
    // No colour is a bare string, while every other kind is an object.
    if (c.kind == Color::Kind::None) return out_.String("none");
    out_.Open('{');
    const auto& v = c.values;
    switch (c.kind) {
      case Color::Kind::Gray:
        out_.Member("gray", v[0]);
        break;
      case Color::Kind::Cmyk:
        out_.Key("cmyk");
        out_.Numbers({v[0], v[1], v[2], v[3]});
        break;
      case Color::Kind::Rgb:
        out_.Key("rgb");
        out_.Numbers({v[0], v[1], v[2]});
        break;
      case Color::Kind::Custom: {
        const CustomColor* custom = doc_.customColor(c.custom);
        // The name is the only link to the definition, so a dangling id cannot be written and ends
        // the save with an exception. The gradient case below does the same.
        if (custom == nullptr) throw DocumentFormatError("a colour refers to a custom colour the document lacks");
        out_.Member("custom", custom->name);
        if (!Same(c.tint, 0)) out_.Member("tint", c.tint);
        break;
      }
      case Color::Kind::Gradient: {
        const Gradient* g = doc_.gradient(c.gradient);
        if (g == nullptr) throw DocumentFormatError("a colour refers to a gradient the document lacks");
        out_.Member("gradient", g->name);
        out_.Key("origin");
        out_.PointOf(c.origin);
        if (!Same(c.angle, 0)) out_.Member("angle", c.angle);
        out_.Member("length", c.length);
        if (!(c.matrix == Matrix{})) MatrixJson("matrix", c.matrix);
        if (!Same(c.hiliteAngle, 0)) out_.Member("hiliteAngle", c.hiliteAngle);
        if (!Same(c.hiliteLength, 0)) out_.Member("hiliteLength", c.hiliteLength);
        break;
      }
      case Color::Kind::None:
        break;
    }
    out_.Close('}');
  }

  // Written only when some member differs from the default style.
  void StyleJson(const PathStyle& s) {
    const PathStyle d;
    // The paint flags are compared with what the colour implies, not with the default style:
    // painted when there is a colour, unpainted when there is none. A grey fill with fillPaint
    // false is therefore written, while no fill with fillPaint false is not.
    const bool fill = !(s.fill == d.fill), fillPaint = s.fillPaint != (s.fill.kind != Color::Kind::None);
    const bool stroke = !(s.stroke == d.stroke), strokePaint = s.strokePaint != (s.stroke.kind != Color::Kind::None);
    const bool width = !Same(s.strokeWidth, d.strokeWidth), miter = !Same(s.miterLimit, d.miterLimit);
    const bool dashOffset = !Same(s.dash.offset, 0);
    // The test must cover every member written below. One missing here would be lost whenever it
    // is the only difference.
    if (!fill && !fillPaint && !s.fillOverprint && !stroke && !strokePaint && !s.strokeOverprint && !width &&
        s.cap == d.cap && s.join == d.join && !miter && s.dash.values.empty() && !dashOffset && !s.evenOdd)
      return;
    out_.Key("style");
    out_.Open('{');
    if (fill) {
      out_.Key("fill");
      ColorJson(s.fill);
    }
    if (fillPaint) out_.Member("fillPaint", s.fillPaint);
    if (s.fillOverprint) out_.Member("fillOverprint", true);
    if (stroke) {
      out_.Key("stroke");
      ColorJson(s.stroke);
    }
    if (strokePaint) out_.Member("strokePaint", s.strokePaint);
    if (s.strokeOverprint) out_.Member("strokeOverprint", true);
    if (width) out_.Member("strokeWidth", s.strokeWidth);
    // The default cap is never named. One that differs is either round or written as projecting,
    // and joins work the same way with bevel.
    if (s.cap != d.cap) out_.Member("cap", s.cap == LineCap::Round ? "round" : "projecting");
    if (s.join != d.join) out_.Member("join", s.join == LineJoin::Round ? "round" : "bevel");
    if (miter) out_.Member("miterLimit", s.miterLimit);
    if (!s.dash.values.empty()) {
      out_.Key("dash");
      out_.Open('[');
      for (double v : s.dash.values) out_.Number(v);
      out_.Close(']');
    }
    if (dashOffset) out_.Member("dashOffset", s.dash.offset);
    if (s.evenOdd) out_.Member("evenOdd", true);
    out_.Close('}');
  }

  // Held by reference, so the document must outlive the writer and stay unchanged while it works.
  const Document& doc_;
  Out out_;
  // Stories in file order; storyIndex_ is the reverse lookup, from story to position in this list.
  // NumberStories fills both together.
  std::vector<StoryId> storyOrder_;
  std::unordered_map<StoryId, size_t> storyIndex_;
};

}  // namespace

// Works without a stream, so the compact text is complete in memory before any indenting.
std::string WriteDocumentJson(const Document& doc, const DocumentWriteOptions& options) {
  std::string text = Writer(doc).DocumentJson();
  return options.pretty ? PrettyJson(text) : text;
}

void SaveDocumentFile(const Document& doc, const std::string& path, const DocumentWriteOptions& options) {
  // Compact text goes to the file as it is written, the indented form laid out from it whole.
  // Written beside the file and moved over it when whole, so that a document the format cannot
  // hold leaves the file as it was.
  const std::filesystem::path part = path + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  std::error_code ec;
  try {
    // The compact branch has two writers to one stream in turn: full pieces are flushed while
    // DocumentJson runs, and the tail it returns is then appended by the insertion. If the file
    // did not open, compact writing is skipped and the test at the end reports it.
    if (options.pretty)
      out << WriteDocumentJson(doc, options);
    else if (out)
      out << Writer(doc, &out).DocumentJson();
  } catch (...) {
    // Closed before removal, since some platforms refuse to delete an open file. The error code
    // overload keeps a failed removal from replacing the exception being passed on.
    out.close();
    std::filesystem::remove(part, ec);
    throw;
  }
  // Closing writes out what is still buffered and marks the stream as failed if that does not
  // work, so the stream is tested only after it.
  out.close();
  if (out) std::filesystem::rename(part, path, ec);
  if (out && ec && std::filesystem::is_regular_file(path)) {
    // Where a move does not replace a file.
    std::filesystem::remove(path, ec);
    // Overwrites ec, so the outcome of this second move decides whether the save succeeded.
    std::filesystem::rename(part, path, ec);
  }
  if (!out || ec) {
    std::filesystem::remove(part, ec);
    throw DocumentFormatError("cannot write the document " + path);
  }
}

}  // namespace simhost
