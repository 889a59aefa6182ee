#include "simhost/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/utf8.h"

namespace simhost {
namespace {

// The JSON grammar, one message per fault. What it reads goes to `Sink` in document order:
// BeginObject, Key and a value per member, EndObject; BeginArray, the items, EndArray; String,
// Number, Bool and Null for scalars. A sink that refuses repeated keys answers HasKey.
template <class Sink>
class Reader {
 public:
  Reader(const std::string& t, Json::DuplicateKeys duplicates, Sink& sink)
      : t_(t), duplicates_(duplicates), sink_(sink) {}
  void Document() {
    Value(0);
    Blank();
    if (i_ != t_.size()) Fail("trailing content");
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("JSON ") + what + " at byte " + std::to_string(i_));
  }
  void Blank() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  bool Eat(char c) {
    Blank();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void Expect(const char* word) {
    size_t n = std::strlen(word);
    if (t_.compare(i_, n, word) != 0) Fail("unexpected token");
    i_ += n;
  }
  void Value(int depth) {
    if (depth > 512) Fail("nesting too deep");
    Blank();
    if (i_ >= t_.size()) Fail("unexpected end");
    char c = t_[i_];
    if (c == '{') {
      ++i_;
      sink_.BeginObject();
      if (Eat('}')) return sink_.EndObject();
      do {
        Blank();
        if (i_ >= t_.size() || t_[i_] != '"') Fail("expected key");
        const size_t at = i_;
        std::string key = String();
        if (!Eat(':')) Fail("expected ':'");
        if (duplicates_ == Json::DuplicateKeys::Refuse && sink_.HasKey(key)) Fail("duplicate key");
        sink_.Key(std::move(key), at, i_);
        Value(depth + 1);
      } while (Eat(','));
      if (!Eat('}')) Fail("expected '}'");
      return sink_.EndObject();
    }
    if (c == '[') {
      ++i_;
      sink_.BeginArray();
      if (Eat(']')) return sink_.EndArray();
      do Value(depth + 1);
      while (Eat(','));
      if (!Eat(']')) Fail("expected ']'");
      return sink_.EndArray();
    }
    if (c == '"') {
      const size_t at = i_;
      std::string text = String();
      return sink_.String(std::move(text), at, i_);
    }
    if (c == 't') { Expect("true"); return sink_.Bool(true); }
    if (c == 'f') { Expect("false"); return sink_.Bool(false); }
    if (c == 'n') { Expect("null"); return sink_.Null(); }
    Number();
  }
  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  void Number() {
    size_t start = i_;
    auto digits = [&] {
      size_t from = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ - from;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    size_t whole = i_;
    if (digits() == 0 || (t_[whole] == '0' && i_ - whole > 1)) Fail("bad number");
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (digits() == 0) Fail("bad number");
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (digits() == 0) Fail("bad number");
    }
    double d = 0;
    auto [end, ec] = std::from_chars(t_.data() + start, t_.data() + i_, d);
    if (ec != std::errc() || end != t_.data() + i_ || !std::isfinite(d)) Fail("bad number");
    sink_.Number(d, start, i_);
  }
  unsigned Hex4() {
    if (i_ + 4 > t_.size()) Fail("bad escape");
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = t_[i_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else Fail("bad escape");
    }
    return v;
  }
  std::string String() {
    ++i_;  // opening quote
    std::string out;
    while (true) {
      if (i_ >= t_.size()) Fail("unterminated string");
      char c = t_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in string");
      if (static_cast<unsigned char>(c) >= 0x80) {
        // JSON text is UTF-8: a stray byte would travel on into every file written from it.
        const pexa_utf8::DecodedUtf8 d = pexa_utf8::DecodeUtf8(t_, --i_);
        if (!d.valid()) Fail("bad UTF-8");
        out.append(t_, i_, d.length);
        i_ += d.length;
        continue;
      }
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (i_ >= t_.size()) Fail("bad escape");
      char e = t_[i_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          unsigned cp = Hex4();
          if (pexa_utf8::IsHighSurrogate(cp) && i_ + 1 < t_.size() && t_[i_] == '\\' && t_[i_ + 1] == 'u') {
            i_ += 2;
            unsigned lo = Hex4();
            if (!pexa_utf8::IsLowSurrogate(lo)) Fail("bad surrogate pair");
            cp = pexa_utf8::CombineSurrogates(cp, lo);
          } else if (pexa_utf8::IsSurrogate(cp)) {
            Fail("lone surrogate");
          }
          pexa_utf8::AppendUtf8(out, cp);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }
  const std::string& t_;
  Json::DuplicateKeys duplicates_;
  Sink& sink_;
  size_t i_ = 0;
};

// Builds the tree: each container on a stack until it ends, then into its parent.
class TreeSink {
 public:
  void BeginObject() { open_.push_back(Json::MakeObject()); }
  void BeginArray() { open_.push_back(Json::MakeArray()); }
  void EndObject() { Close(); }
  void EndArray() { Close(); }
  bool HasKey(const std::string& key) const { return open_.back().Find(key) != nullptr; }
  void Key(std::string key, size_t, size_t) { keys_.push_back(std::move(key)); }
  void String(std::string text, size_t, size_t) { Add(Json(std::move(text))); }
  void Number(double d, size_t, size_t) { Add(Json(d)); }
  void Bool(bool b) { Add(Json(b)); }
  void Null() { Add(Json()); }
  Json Take() { return std::move(root_); }

 private:
  void Close() {
    Json done = std::move(open_.back());
    open_.pop_back();
    Add(std::move(done));
  }
  void Add(Json v) {
    if (open_.empty()) {
      root_ = std::move(v);
    } else if (open_.back().IsArray()) {
      open_.back().Push(std::move(v));
    } else {
      open_.back().Set(keys_.back(), std::move(v));
      keys_.pop_back();
    }
  }
  std::vector<Json> open_;
  std::vector<std::string> keys_;
  Json root_;
};

void DumpNumber(std::string& out, double d) {
  if (!std::isfinite(d)) throw std::runtime_error("JSON has no text for a number that is not finite");
  // Shortest text that reads back to the same double, independent of the C locale.
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, ec == std::errc() ? end : buf);
}

}  // namespace

// Appends the entries of a tape as the grammar reads the text.
class TapeSink {
 public:
  explicit TapeSink(JsonTape& tape) : tape_(tape) {}
  void BeginObject() { Open(JsonTape::Tag::Object); }
  void BeginArray() { Open(JsonTape::Tag::Array); }
  void EndObject() { Close(); }
  void EndArray() { Close(); }
  bool HasKey(const std::string& key) const {
    const uint32_t end = static_cast<uint32_t>(tape_.entries_.size());
    for (uint32_t at = open_.back().at + 1; at < end; at = tape_.Next(at + 1))
      if (tape_.TextOf(at) == key) return true;
    return false;
  }
  void Key(std::string key, size_t at, size_t end) {
    ++open_.back().count;
    Text(key, at, end);
  }
  void String(std::string text, size_t at, size_t end) {
    Item();
    Text(text, at, end);
  }
  void Number(double, size_t at, size_t end) {
    Item();
    Add(JsonTape::Tag::Number, end - at, at);
  }
  void Bool(bool b) {
    Item();
    Add(b ? JsonTape::Tag::True : JsonTape::Tag::False, 0, 0);
  }
  void Null() {
    Item();
    Add(JsonTape::Tag::Null, 0, 0);
  }

 private:
  struct Open_ {
    uint32_t at;
    JsonTape::Tag tag;
    size_t count;
  };
  void Add(JsonTape::Tag tag, size_t size, size_t tail) {
    tape_.entries_.push_back({static_cast<uint32_t>(size << 3) | static_cast<uint32_t>(tag), static_cast<uint32_t>(tail)});
  }
  void Item() {
    if (!open_.empty() && open_.back().tag == JsonTape::Tag::Array) ++open_.back().count;
  }
  // A string without escapes is its text's own bytes; another is decoded into the store.
  void Text(const std::string& decoded, size_t at, size_t end) {
    const size_t raw = end - at - 2;
    if (decoded.size() == raw) return Add(JsonTape::Tag::Text, raw, at + 1);
    Add(JsonTape::Tag::Decoded, decoded.size(), tape_.store_.size());
    tape_.store_ += decoded;
  }
  void Open(JsonTape::Tag tag) {
    Item();
    open_.push_back({static_cast<uint32_t>(tape_.entries_.size()), tag, 0});
    Add(tag, 0, 0);
  }
  void Close() {
    const Open_ done = open_.back();
    open_.pop_back();
    tape_.entries_[done.at] = {static_cast<uint32_t>(done.count << 3) | static_cast<uint32_t>(done.tag),
                               static_cast<uint32_t>(tape_.entries_.size())};
  }
  JsonTape& tape_;
  std::vector<Open_> open_;
};

JsonTape JsonTape::Parse(const std::string& text) {
  // Places and counts are kept in 32 bits (sizes in 29).
  if (text.size() >= (size_t{1} << 29)) throw std::runtime_error("JSON text too large");
  JsonTape tape;
  tape.text_ = &text;
  // Room for every entry at once: each value but the first follows one of [ , : and each key a
  // { or a comma, so these outside strings count them (more only for empty containers).
  size_t bound = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      while (++i < text.size() && text[i] != '"')
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{' || c == ',' || c == ':') {
      ++bound;
    }
  }
  tape.entries_.reserve(bound);
  TapeSink sink(tape);
  Reader<TapeSink>(text, Json::DuplicateKeys::Refuse, sink).Document();
  return tape;
}

JsonTape::Value JsonTape::Root() const { return Value(this, 0); }

std::string_view JsonTape::TextOf(uint32_t at) const {
  const Entry& e = entries_[at];
  const std::string& from = e.tag() == Tag::Text ? *text_ : store_;
  return std::string_view(from).substr(e.tail, e.size());
}

Json::Kind JsonTape::Value::kind() const {
  switch (entry().tag()) {
    case Tag::Null: return Json::Kind::Null;
    case Tag::False: case Tag::True: return Json::Kind::Bool;
    case Tag::Number: return Json::Kind::Number;
    case Tag::Text: case Tag::Decoded: return Json::Kind::String;
    case Tag::Array: return Json::Kind::Array;
    case Tag::Object: break;
  }
  return Json::Kind::Object;
}

bool JsonTape::Value::AsBool() const {
  if (!IsBool()) throw std::runtime_error("JSON value is not a boolean");
  return entry().tag() == Tag::True;
}

double JsonTape::Value::AsNumber() const {
  if (!IsNumber()) throw std::runtime_error("JSON value is not a number");
  const char* text = tape_->text_->data() + entry().tail;
  double d = 0;
  std::from_chars(text, text + entry().size(), d);  // checked when the tape was read
  return d;
}

std::string_view JsonTape::Value::AsString() const {
  if (!IsString()) throw std::runtime_error("JSON value is not a string");
  return tape_->TextOf(at_);
}

JsonTape::Range JsonTape::Value::AsArray() const {
  if (!IsArray()) throw std::runtime_error("JSON value is not an array");
  return {tape_, at_ + 1, entry().tail, entry().size()};
}

JsonTape::MemberRange JsonTape::Value::AsObject() const {
  if (!IsObject()) throw std::runtime_error("JSON value is not an object");
  return {tape_, at_ + 1, entry().tail, entry().size()};
}

JsonTape::Value JsonTape::Value::Find(std::string_view key) const {
  if (!IsObject()) return {};
  for (uint32_t at = at_ + 1; at < entry().tail; at = tape_->Next(at + 1))
    if (tape_->TextOf(at) == key) return Value(tape_, at + 1);
  return {};
}

JsonTape::Member JsonTape::MemberIterator::operator*() const {
  return {tape_->TextOf(at_), Value(tape_, at_ + 1)};
}

bool Json::AsBool() const {
  if (kind_ != Kind::Bool) throw std::runtime_error("JSON value is not a boolean");
  return bool_;
}
double Json::AsNumber() const {
  if (kind_ != Kind::Number) throw std::runtime_error("JSON value is not a number");
  return number_;
}
const std::string& Json::AsString() const {
  if (kind_ != Kind::String) throw std::runtime_error("JSON value is not a string");
  return string_;
}
const Json::Array& Json::AsArray() const {
  if (kind_ != Kind::Array) throw std::runtime_error("JSON value is not an array");
  return array_;
}
Json::Array& Json::AsArray() {
  if (kind_ != Kind::Array) throw std::runtime_error("JSON value is not an array");
  return array_;
}
const Json::Object& Json::AsObject() const {
  if (kind_ != Kind::Object) throw std::runtime_error("JSON value is not an object");
  return object_;
}
const Json* Json::Find(const std::string& key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const auto& [k, v] : object_)
    if (k == key) return &v;
  return nullptr;
}
Json& Json::Set(const std::string& key, Json value) {
  if (kind_ != Kind::Object) throw std::runtime_error("JSON value is not an object");
  for (auto& [k, v] : object_)
    if (k == key) return v = std::move(value);
  object_.emplace_back(key, std::move(value));
  return object_.back().second;
}
Json& Json::Push(Json value) {
  if (kind_ != Kind::Array) throw std::runtime_error("JSON value is not an array");
  array_.push_back(std::move(value));
  return array_.back();
}

Json Json::Parse(const std::string& text, DuplicateKeys duplicates) {
  TreeSink sink;
  Reader<TreeSink>(text, duplicates, sink).Document();
  return sink.Take();
}

std::string QuoteJson(const std::string& text) {
  // What is written is UTF-8 whatever a string holds: each invalid sequence becomes U+FFFD.
  const std::string sanitized = pexa_utf8::IsValidUtf8(text) ? std::string() : pexa_utf8::SanitizeUtf8(text);
  const std::string& s = sanitized.empty() ? text : sanitized;
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

bool Json::Flat() const {
  auto scalar = [](const Json& v) { return v.kind_ != Kind::Array && v.kind_ != Kind::Object; };
  auto flatMember = [&](const Json& v) {
    return scalar(v) || (v.kind_ == Kind::Array && std::all_of(v.array_.begin(), v.array_.end(), scalar));
  };
  if (kind_ == Kind::Array) return std::all_of(array_.begin(), array_.end(), flatMember);
  if (kind_ == Kind::Object)
    return std::all_of(object_.begin(), object_.end(), [&](const auto& m) { return flatMember(m.second); });
  return true;
}

void Json::DumpTo(std::string& out, int indent, int depth, bool compact) const {
  if (indent > 0 && compact && (kind_ == Kind::Array || kind_ == Kind::Object) && Flat()) {
    // One line, with the blanks of the indented form.
    if (kind_ == Kind::Array) {
      out.push_back('[');
      for (size_t k = 0; k < array_.size(); ++k) {
        if (k) out += ", ";
        array_[k].DumpTo(out, indent, depth + 1, compact);
      }
      out.push_back(']');
    } else {
      out.push_back('{');
      for (size_t k = 0; k < object_.size(); ++k) {
        if (k) out += ", ";
        out += QuoteJson(object_[k].first);
        out += ": ";
        object_[k].second.DumpTo(out, indent, depth + 1, compact);
      }
      out.push_back('}');
    }
    return;
  }
  auto newline = [&](int d) {
    if (indent <= 0) return;
    out.push_back('\n');
    out.append(static_cast<size_t>(indent * d), ' ');
  };
  switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += bool_ ? "true" : "false"; break;
    case Kind::Number: DumpNumber(out, number_); break;
    case Kind::String: out += QuoteJson(string_); break;
    case Kind::Array:
      out.push_back('[');
      for (size_t k = 0; k < array_.size(); ++k) {
        if (k) out.push_back(',');
        newline(depth + 1);
        array_[k].DumpTo(out, indent, depth + 1, compact);
      }
      if (!array_.empty()) newline(depth);
      out.push_back(']');
      break;
    case Kind::Object:
      out.push_back('{');
      for (size_t k = 0; k < object_.size(); ++k) {
        if (k) out.push_back(',');
        newline(depth + 1);
        out += QuoteJson(object_[k].first);
        out += indent > 0 ? ": " : ":";
        object_[k].second.DumpTo(out, indent, depth + 1, compact);
      }
      if (!object_.empty()) newline(depth);
      out.push_back('}');
      break;
  }
}

namespace {

// Walks a compact text, which is known to be JSON.
class Relayout {
 public:
  explicit Relayout(std::string_view t) : t_(t) {}
  std::string Run() {
    Write(0, 0, false);
    out_.push_back('\n');
    return std::move(out_);
  }

 private:
  bool Container(size_t at) const { return t_[at] == '[' || t_[at] == '{'; }
  // Past a string, a literal or a number.
  size_t SkipScalar(size_t at) const {
    if (t_[at] != '"') return std::min(t_.find_first_of(",]}", at), t_.size());
    for (++at; t_[at] != '"'; ++at)
      if (t_[at] == '\\') ++at;
    return at + 1;
  }
  size_t Skip(size_t at) const {
    if (!Container(at)) return SkipScalar(at);
    int depth = 0;
    do {
      if (t_[at] == '"') {
        at = SkipScalar(at);
        continue;
      }
      if (t_[at] == '[' || t_[at] == '{') ++depth;
      if (t_[at] == ']' || t_[at] == '}') --depth;
      ++at;
    } while (depth > 0);
    return at;
  }
  // The first item's place (a member's value's, for an object: past its key), or the closer's.
  size_t Value(size_t at, bool object) const { return object ? SkipScalar(at) + 1 : at; }
  // Json::Flat: only scalars and arrays of scalars inside.
  bool Flat(size_t at) const {
    const bool object = t_[at] == '{';
    for (size_t i = at + 1; t_[i] != ']' && t_[i] != '}';) {
      const size_t v = Value(i, object);
      if (t_[v] == '{') return false;
      if (t_[v] == '[') {
        for (size_t k = v + 1; t_[k] != ']'; k = t_[k] == ',' ? k + 1 : SkipScalar(k))
          if (t_[k] != ',' && Container(k)) return false;
      }
      i = Skip(v);
      if (t_[i] == ',') ++i;
    }
    return true;
  }
  void Newline(int depth) {
    out_.push_back('\n');
    out_.append(static_cast<size_t>(2 * depth), ' ');
  }
  void Write(size_t at, int depth, bool flat) {
    if (!Container(at)) {
      out_.append(t_.substr(at, SkipScalar(at) - at));
      return;
    }
    const bool object = t_[at] == '{';
    flat = flat || Flat(at);
    out_.push_back(t_[at]);
    bool any = false;
    size_t i = at + 1;
    while (t_[i] != ']' && t_[i] != '}') {
      if (any) out_.push_back(',');
      if (flat && any) out_.push_back(' ');
      if (!flat) Newline(depth + 1);
      any = true;
      const size_t v = Value(i, object);
      if (object) out_.append(t_.substr(i, v - 1 - i)).append(": ");
      Write(v, depth + 1, flat);
      i = Skip(v);
      if (t_[i] == ',') ++i;
    }
    if (any && !flat) Newline(depth);
    out_.push_back(t_[i]);
  }
  std::string_view t_;
  std::string out_;
};

}  // namespace

std::string PrettyJson(std::string_view compact) { return Relayout(compact).Run(); }

std::string Json::Dump() const {
  std::string out;
  DumpTo(out, 0, 0, false);
  return out;
}

std::string Json::Pretty() const {
  std::string out;
  DumpTo(out, 2, 0, false);
  return out + "\n";
}

std::string Json::PrettyCompact() const {
  std::string out;
  DumpTo(out, 2, 0, true);
  return out + "\n";
}

}  // namespace simhost
