// A journal of calls into the host's suites: which suite, version and position was called and
// with which arguments, so that a test can see what the plug-in asked for. It records nothing
// until a test (or a step) that reads it turns recording on with SetEnabled(true): a long run,
// a benchmark or pexa-host on a large document would otherwise keep millions of entries.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/ai_geometry.h"
#include "sdk/ai_view_geometry.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_unicode_string.h"

namespace simhost {

struct SuiteCall {
  std::string suite;
  int32_t version = 0;
  size_t position = 0;
  std::string arguments;  // one word per argument, separated by blanks
};

class SuiteCalls {
 public:
  // Appends the call while recording is on.
  void Record(const char* suite, int32_t version, size_t position, std::string arguments);
  const std::vector<SuiteCall>& All() const { return calls_; }
  void Clear() { calls_.clear(); }
  // The one switch: off until turned on.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  std::vector<SuiteCall> calls_;
  bool enabled_ = false;
};

// The journal of the current host.
SuiteCalls& CurrentSuiteCalls();

// Argument words: numbers in decimal, texts and host strings quoted, points, rectangles and
// colours given as input by their values, other pointers "ptr" or "null" (their addresses mean
// nothing to a reader).
// A run of view points, written out in full: [(h,v),(h,v)].
struct PointRun {
  const AIPoint* points;
  size_t count;
};

std::string NumberWord(double value);  // shortest of %g
std::string ArgumentWord(const char* text);
std::string ArgumentWord(AIUnicodeStringHandle string);
std::string ArgumentWord(const AIPoint* point);      // (h,v)
std::string ArgumentWord(const AIRect* rect);        // [left,top,right,bottom]
std::string ArgumentWord(const AIRealPoint* point);  // (h,v)
inline std::string ArgumentWord(AIRealPoint point) { return ArgumentWord(&point); }
std::string ArgumentWord(const AIRGBColor* color);   // rgb(r,g,b)
std::string ArgumentWord(PointRun run);
template <class T>
std::string ArgumentWord(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return value == nullptr ? "null" : "ptr";
  } else if constexpr (std::is_floating_point_v<T>) {
    return NumberWord(static_cast<double>(value));
  } else {
    return std::to_string(static_cast<long long>(value));
  }
}

template <class... Args>
std::string ArgumentWords(Args... args) {
  std::string words;
  [[maybe_unused]] auto add = [&words](const std::string& word) {
    if (!words.empty()) words.push_back(' ');
    words.append(word);
  };
  (add(ArgumentWord(args)), ...);
  return words;
}

}  // namespace simhost
