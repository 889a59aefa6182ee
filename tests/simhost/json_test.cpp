// The host side's JSON reader: strict JSON text, nothing more.
#include <gtest/gtest.h>

#include <string>

#include "simhost/json.h"

namespace {
using simhost::Json;
using simhost::JsonTape;

// The tree a tape's value stands for, built back to compare with what Json::Parse makes.
Json TreeOf(JsonTape::Value v) {
  switch (v.kind()) {
    case Json::Kind::Null: return Json();
    case Json::Kind::Bool: return Json(v.AsBool());
    case Json::Kind::Number: return Json(v.AsNumber());
    case Json::Kind::String: return Json(std::string(v.AsString()));
    case Json::Kind::Array: {
      Json a = Json::MakeArray();
      for (JsonTape::Value item : v.AsArray()) a.Push(TreeOf(item));
      EXPECT_EQ(v.AsArray().size(), a.AsArray().size());
      return a;
    }
    case Json::Kind::Object: break;
  }
  Json o = Json::MakeObject();
  for (const auto& [key, value] : v.AsObject()) {
    o.Set(std::string(key), TreeOf(value));
    EXPECT_EQ(TreeOf(v.Find(key)).Dump(), TreeOf(value).Dump()) << key;
  }
  EXPECT_EQ(v.AsObject().size(), o.AsObject().size());
  return o;
}

// What a parse of `text` says: its compact text, or its failure.
template <class Parse>
std::string Outcome(Parse parse) {
  try {
    return parse();
  } catch (const std::runtime_error& e) {
    return std::string("refused: ") + e.what();
  }
}

TEST(HostJson, NumbersFollowTheJsonGrammar) {
  const struct {
    const char* text;
    double value;
  } valid[] = {{"0", 0}, {"-0.5", -0.5}, {"10", 10}, {"1e3", 1000}, {"1E+3", 1000}, {"25e-1", 2.5}, {"-0", -0.0}};
  for (const auto& c : valid) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Json::Parse(c.text).AsNumber(), c.value);
  }
  for (const char* text : {"01", "-01", ".5", "1.", "-", "+1", "1e", "1e+", "0x10", "1.5.2", "--1", "1e400", "[1,]"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Json::Parse(text), std::runtime_error);
  }
}

TEST(HostJson, TextIsUtf8InAndOut) {
  EXPECT_EQ(Json::Parse("\"\xE4\xB8\xAD \\u00e9\"").AsString(), "\xE4\xB8\xAD \xC3\xA9");
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"\"a\xFF\"", "JSON bad UTF-8 at byte 2"},
      {"\"\xC0\xAF\"", "JSON bad UTF-8 at byte 1"},          // an overlong '/'
      {"\"\xED\xA0\x80\"", "JSON bad UTF-8 at byte 1"},      // an encoded surrogate
      {"\"\xE4\xB8\"", "JSON bad UTF-8 at byte 1"},          // cut inside a character
      {"{\"k\xF5\":1}", "JSON bad UTF-8 at byte 3"},          // in a key
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    try {
      Json::Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Whatever a string holds, what is written is UTF-8.
  Json o = Json::MakeObject();
  o.Set("a\xFF", "\xC0\xAF\xE4\xB8\xAD");
  EXPECT_EQ(o.Dump(), "{\"a\xEF\xBF\xBD\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xE4\xB8\xAD\"}");
}

// The tape reads what the tree reads, value for value, and refuses what it refuses with the same
// message; a repeated key is refused by both.
TEST(HostJson, ATapeHoldsWhatTheTreeHolds) {
  const char* texts[] = {
      "0", "-0", "1.25e-7", "true", "null", "\"\"", "[]", "{}", "[[],{}]",
      R"({"a":[1,2,{"b":"x\"y\\z\u00e9\ud83d\ude00"}],"c":{"d":null,"e":false},"f":"plain","":0})",
      " \t\r\n[ 1 , \"two\" , [ 3 ] ]\n", "\"\xE4\xB8\xAD\"",
      // refused
      "", "[1,]", "{\"a\":1,\"a\":2}", "{\"a\" 1}", "[1 2]", "\"\\ud800\"", "\"a\xFF\"", "01", "1e400", "[1]x",
      "{\"k\":[1,{\"k\":1,\"k\":2}]}", "\"tab\there\"",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string source = text;
    const std::string tree = Outcome([&] { return Json::Parse(source, Json::DuplicateKeys::Refuse).Dump(); });
    const std::string tape = Outcome([&] {
      const JsonTape t = JsonTape::Parse(source);
      return TreeOf(t.Root()).Dump();
    });
    EXPECT_EQ(tape, tree);
  }
  const std::string object = R"({"n":1,"s":"x"})";
  const JsonTape t = JsonTape::Parse(object);
  EXPECT_TRUE(t.Root().Find("missing") == nullptr);
  EXPECT_TRUE(t.Root().Find("n")->Find("n") == nullptr);  // not an object: no members
  EXPECT_THROW(t.Root().Find("s")->AsNumber(), std::runtime_error);
  EXPECT_THROW(t.Root().AsArray(), std::runtime_error);
}

// A compact text laid out without its tree is laid out as the tree's PrettyCompact would be:
// flat arrays and objects on one line, brackets and commas inside strings left alone.
TEST(HostJson, PrettyTextOfACompactTextIsPrettyCompact) {
  const char* texts[] = {
      "1", "\"a\"", "[]", "{}", "[1,2]", "[[1,2],[3]]", "[[[1]]]", "{\"a\":[1,2],\"b\":\"c\"}",
      R"({"p":[0,1],"in":[2,3],"corner":true})",
      R"({"layers":[{"name":"L [1], {2}","art":[{"kind":"path","segments":[{"p":[1,2]},{"p":[3,4],"selection":0}],)"
      R"("style":{"fill":{"cmyk":[0,0.5,1,0]},"stroke":"none"}}]}],"empty":{},"list":[],"n":-0})",
      R"([{"a":{}},{"b":[]},[{"c":1}],"\"quoted\\ ] }"])",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const Json value = Json::Parse(text);
    EXPECT_EQ(simhost::PrettyJson(value.Dump()), value.PrettyCompact());
  }
}

}  // namespace
