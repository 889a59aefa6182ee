// One reference to a text engine range, given back through the published "ATE TextRange Suite"
// when it goes; moved, never copied. Nothing here throws.
#pragma once
#include <utility>

#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ate_text_range.h"

namespace pexa {

class TextRangeRef {
 public:
  TextRangeRef() = default;
  explicit TextRangeRef(ATETextRangeRef range) : range_(range) {}
  TextRangeRef(TextRangeRef&& other) noexcept : range_(std::exchange(other.range_, nullptr)) {}
  TextRangeRef& operator=(TextRangeRef&& other) noexcept {
    if (this != &other) {
      Reset();
      range_ = std::exchange(other.range_, nullptr);
    }
    return *this;
  }
  ~TextRangeRef() { Reset(); }

  ATETextRangeRef Get() const { return range_; }
  // A range outlives the suite only when the bundle was released first; it is then left alone (a
  // null suite calls nothing). Nothing here throws, so a refused release is not reported.
  void Reset() {
    if (range_ != nullptr) (void)HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::Release, range_);
    range_ = nullptr;
  }

 private:
  ATETextRangeRef range_ = nullptr;
};

}  // namespace pexa
