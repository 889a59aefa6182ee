#include "simhost/suites/suite_calls.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "simhost/host.h"
#include "simhost/suites/unicode_strings.h"

namespace simhost {

void SuiteCalls::Record(const char* suite, int32_t version, size_t position, std::string arguments) {
  if (!enabled_) return;
  calls_.push_back(SuiteCall{suite, version, position, std::move(arguments)});
}

SuiteCalls& CurrentSuiteCalls() { return Host::Current().Service<SuiteCalls>(); }

std::string NumberWord(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

namespace {
std::string Quoted(const std::string& text) {
  std::string word;
  word.reserve(text.size() + 2);
  word.append(1, '"').append(text).append(1, '"');
  return word;
}
// open, the items separated by commas, close.
std::string Listed(const char* open, std::initializer_list<std::string> items, const char* close) {
  std::string word = open;
  bool first = true;
  for (const std::string& item : items) {
    if (!first) word.push_back(',');
    first = false;
    word.append(item);
  }
  word.append(close);
  return word;
}

}  // namespace

std::string ArgumentWord(const char* text) { return text == nullptr ? "null" : Quoted(text); }

std::string ArgumentWord(AIUnicodeStringHandle string) {
  UnicodeStrings& strings = Host::Current().Service<UnicodeStrings>();
  if (!strings.Valid(string)) return string == nullptr ? "null" : "invalid";
  return Quoted(strings.Text(string));
}

std::string ArgumentWord(const AIPoint* point) {
  if (point == nullptr) return "null";
  return Listed("(", {std::to_string(point->h), std::to_string(point->v)}, ")");
}

std::string ArgumentWord(const AIRect* rect) {
  if (rect == nullptr) return "null";
  return Listed("[",
                {std::to_string(rect->left), std::to_string(rect->top), std::to_string(rect->right),
                 std::to_string(rect->bottom)},
                "]");
}

std::string ArgumentWord(const AIRealPoint* point) {
  if (point == nullptr) return "null";
  return Listed("(", {NumberWord(point->h), NumberWord(point->v)}, ")");
}

std::string ArgumentWord(const AIRGBColor* color) {
  if (color == nullptr) return "null";
  return Listed("rgb(", {std::to_string(color->red), std::to_string(color->green), std::to_string(color->blue)}, ")");
}

std::string ArgumentWord(PointRun run) {
  if (run.points == nullptr) return "null";
  std::string word = "[";
  for (size_t i = 0; i < run.count; ++i) {
    if (i > 0) word.push_back(',');
    word.append(ArgumentWord(&run.points[i]));
  }
  word.push_back(']');
  return word;
}

}  // namespace simhost
