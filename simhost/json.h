// A small JSON tree for the host side (step files, document files), and a compact read-only
// form of a large text (JsonTape). Kept apart from the plug-in's own JSON so that the host never
// shares code with what it tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;  // members in written order

  Json() = default;
  Json(bool b) : kind_(Kind::Bool), bool_(b) {}
  Json(double n) : kind_(Kind::Number), number_(n) {}
  Json(int n) : kind_(Kind::Number), number_(n) {}
  Json(const char* s) : kind_(Kind::String), string_(s) {}
  Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
  static Json MakeArray() { Json j; j.kind_ = Kind::Array; return j; }
  static Json MakeObject() { Json j; j.kind_ = Kind::Object; return j; }

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsBool() const { return kind_ == Kind::Bool; }

  bool AsBool() const;
  double AsNumber() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  Array& AsArray();
  const Object& AsObject() const;

  // Object access: Find returns null when absent; Set replaces or appends.
  const Json* Find(const std::string& key) const;
  Json& Set(const std::string& key, Json value);
  Json& Push(Json value);

  // Throws std::runtime_error with the position on malformed text. A repeated key replaces the
  // earlier member, or is refused as malformed with DuplicateKeys::Refuse.
  enum class DuplicateKeys { Replace, Refuse };
  static Json Parse(const std::string& text, DuplicateKeys duplicates = DuplicateKeys::Replace);
  // Compact text; numbers with up to 17 significant digits, shortest that round-trips. The
  // writers throw std::runtime_error for a NaN or infinite number, which JSON cannot hold.
  std::string Dump() const;
  // Indented text (two blanks), for files people read.
  std::string Pretty() const;
  // Like Pretty, but an array or object that holds only scalars and arrays of scalars stays on
  // one line, so that points and colours read as one item.
  std::string PrettyCompact() const;

 private:
  void DumpTo(std::string& out, int indent, int depth, bool compact) const;
  bool Flat() const;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  Array array_;
  Object object_;
};

// A JSON text read once into a flat list of eight-byte entries, for files too large for a tree of
// Json values: a string or number stays in the text (only a string with escapes is decoded, into
// a store of its own), a container's items, or its members' keys and values, follow it in order,
// and nothing else is built. The grammar, its limits and its messages are Json::Parse's with
// repeated keys refused. The text must outlive the tape.
class JsonTape {
 public:
  class Value;
  class Iterator;
  class MemberIterator;
  // An array's items in written order.
  struct Range {
    Iterator begin() const;
    Iterator end() const;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const JsonTape* tape;
    uint32_t first, last;
    size_t count;
  };
  struct Member;
  // An object's members in written order.
  struct MemberRange {
    MemberIterator begin() const;
    MemberIterator end() const;
    size_t size() const { return count; }
    const JsonTape* tape;
    uint32_t first, last;
    size_t count;
  };

  static JsonTape Parse(const std::string& text);
  Value Root() const;
  // What the tape holds besides the text.
  size_t Bytes() const { return entries_.capacity() * sizeof(Entry) + store_.capacity(); }

 private:
  friend class TapeSink;
  // The text of a string entry.
  std::string_view TextOf(uint32_t at) const;
  enum class Tag : uint8_t { Null, False, True, Number, Text, Decoded, Array, Object };
  // The tag in the low three bits of `head`, the rest a length (strings, numbers) or a count
  // (containers); `tail` the place in the text or the store, or a container's end.
  struct Entry {
    uint32_t head;
    uint32_t tail;
    Tag tag() const { return static_cast<Tag>(head & 7); }
    uint32_t size() const { return head >> 3; }
  };
  uint32_t Next(uint32_t at) const {
    const Tag t = entries_[at].tag();
    return t == Tag::Array || t == Tag::Object ? entries_[at].tail : at + 1;
  }
  const std::string* text_ = nullptr;
  std::vector<Entry> entries_;
  std::string store_;
};

// One value of a tape; a default Value is no value (as a missing member is). It reads like a
// pointer to a Json (v->IsNumber(), v == nullptr) so that code can walk either.
class JsonTape::Value {
 public:
  Value() = default;
  explicit operator bool() const { return tape_ != nullptr; }
  friend bool operator==(const Value& v, std::nullptr_t) { return !v; }
  const Value* operator->() const { return this; }
  const Value& operator*() const { return *this; }

  Json::Kind kind() const;
  bool IsNull() const { return kind() == Json::Kind::Null; }
  bool IsObject() const { return kind() == Json::Kind::Object; }
  bool IsArray() const { return kind() == Json::Kind::Array; }
  bool IsString() const { return kind() == Json::Kind::String; }
  bool IsNumber() const { return kind() == Json::Kind::Number; }
  bool IsBool() const { return kind() == Json::Kind::Bool; }
  // The same failures as Json's.
  bool AsBool() const;
  double AsNumber() const;
  std::string_view AsString() const;
  Range AsArray() const;
  MemberRange AsObject() const;
  // The member's value, or no value; none for what is not an object.
  Value Find(std::string_view key) const;

 private:
  friend class JsonTape;
  friend class MemberIterator;
  Value(const JsonTape* tape, uint32_t at) : tape_(tape), at_(at) {}
  const Entry& entry() const { return tape_->entries_[at_]; }
  const JsonTape* tape_ = nullptr;
  uint32_t at_ = 0;
};

struct JsonTape::Member {
  std::string_view key;
  Value value;
};

class JsonTape::Iterator {
 public:
  Value operator*() const { return Value(tape_, at_); }
  Iterator& operator++() {
    at_ = tape_->Next(at_);
    return *this;
  }
  bool operator!=(const Iterator& other) const { return at_ != other.at_; }

 private:
  friend struct JsonTape::Range;
  Iterator(const JsonTape* tape, uint32_t at) : tape_(tape), at_(at) {}
  const JsonTape* tape_;
  uint32_t at_;
};

// Each member's key entry is followed by its value's.
class JsonTape::MemberIterator {
 public:
  Member operator*() const;
  MemberIterator& operator++() {
    at_ = tape_->Next(at_ + 1);
    return *this;
  }
  bool operator!=(const MemberIterator& other) const { return at_ != other.at_; }

 private:
  friend struct JsonTape::MemberRange;
  MemberIterator(const JsonTape* tape, uint32_t at) : tape_(tape), at_(at) {}
  const JsonTape* tape_;
  uint32_t at_;
};

inline JsonTape::Iterator JsonTape::Range::begin() const { return Iterator(tape, first); }
inline JsonTape::Iterator JsonTape::Range::end() const { return Iterator(tape, last); }
inline JsonTape::MemberIterator JsonTape::MemberRange::begin() const { return MemberIterator(tape, first); }
inline JsonTape::MemberIterator JsonTape::MemberRange::end() const { return MemberIterator(tape, last); }

// A compact JSON text (as Dump writes it: no blanks between tokens) laid out as PrettyCompact
// lays out its value, without building the value.
std::string PrettyJson(std::string_view compact);

// Escapes `text` as a JSON string literal with its quotes; invalid UTF-8 in it is written as
// U+FFFD, so every file written from Json is UTF-8.
std::string QuoteJson(const std::string& text);

}  // namespace simhost
