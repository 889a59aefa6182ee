// The text engine's objects as classes: each holds one counted reference of the host's text
// engine (a story, a range, a frame, a set of features, ...) and calls its suite through the
// published pointers of gTextEngineSuites. Copying adds a reference, destruction gives it back.
//
// A failed call throws ATE::Exception with the engine's code ('!IMP' for a function the host
// lacks). The objects must not outlive the suite set that published the pointers: a handler
// declares its suites before its wrappers, so that they go first; a reference still held after
// the set went is left alone (a null suite calls nothing).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"

namespace ATE {

// A failure of the text engine, with its code.
class Exception {
 public:
  explicit Exception(ATEErr code) : error(code) {}
  ATEErr error;
};

// Throws Exception for a code other than kATENoError.
void Check(ATEErr code);

namespace detail {

template <class Ref, class Suite, const Suite* pexa::TextEngineSuitePointers::*Table>
class Counted {
 public:
  Counted() = default;
  // Adopts one reference the caller was given.
  explicit Counted(Ref ref) : ref_(ref) {}
  Counted(const Counted& other) : ref_(other.ref_) {
    if (ref_ != nullptr) Check(pexa::HostCall(S(), &Suite::AddRef, ref_));
  }
  Counted& operator=(const Counted& other) {
    Counted copy(other);
    std::swap(ref_, copy.ref_);
    return *this;
  }
  Counted(Counted&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  Counted& operator=(Counted&& other) noexcept {
    if (this != &other) {
      Reset();
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  ~Counted() { Reset(); }

  Ref GetRef() const { return ref_; }
  bool IsNull() const { return ref_ == nullptr; }
  // Nothing here throws: a refused release has no one to tell.
  void Reset() {
    if (ref_ != nullptr) (void)pexa::HostCall(S(), &Suite::Release, ref_);
    ref_ = nullptr;
  }

 protected:
  static const Suite* S() { return pexa::gTextEngineSuites.*Table; }
  Ref ref_ = nullptr;
};

using pexa::TextEngineSuitePointers;

}  // namespace detail

class IStory;
class ITextFrame;
class ITextFramesIterator;
class ITextLinesIterator;
class ICharFeatures;
class IParaFeatures;

class IFont : public detail::Counted<ATEFontRef, ATEFontSuite, &detail::TextEngineSuitePointers::font> {
 public:
  using Counted::Counted;
  bool operator==(const IFont& other) const;
  std::string GetPostScriptName() const;
};

class IApplicationPaint
    : public detail::Counted<ATEApplicationPaintRef, ATEApplicationPaintSuite,
                             &detail::TextEngineSuitePointers::applicationPaint> {
 public:
  using Counted::Counted;
  bool operator==(const IApplicationPaint& other) const;
};

// Each attribute reads as absent when it is not assigned.
class ICharFeatures : public detail::Counted<ATECharFeaturesRef, ATECharFeaturesSuite,
                                             &detail::TextEngineSuitePointers::charFeatures> {
 public:
  using Counted::Counted;
  // A new set with nothing assigned.
  static ICharFeatures Empty();
  ICharFeatures Clone() const;

  std::optional<IFont> GetFont() const;
  void SetFont(const IFont& font);
  std::optional<double> GetFontSize() const;
  void SetFontSize(double points);
  std::optional<double> GetHorizontalScale() const;
  void SetHorizontalScale(double factor);
  std::optional<double> GetVerticalScale() const;
  void SetVerticalScale(double factor);
  std::optional<int32_t> GetTracking() const;
  void SetTracking(int32_t tracking);
  std::optional<double> GetBaselineShift() const;
  void SetBaselineShift(double points);
  std::optional<bool> GetAutoLeading() const;
  void SetAutoLeading(bool on);
  std::optional<double> GetLeading() const;
  void SetLeading(double points);
  std::optional<double> GetCharacterRotation() const;
  void SetCharacterRotation(double degrees);
  std::optional<IApplicationPaint> GetFillColor() const;
};

class IParaFeatures : public detail::Counted<ATEParaFeaturesRef, ATEParaFeaturesSuite,
                                             &detail::TextEngineSuitePointers::paraFeatures> {
 public:
  using Counted::Counted;
  static IParaFeatures Empty();
  std::optional<double> GetStartIndent() const;
  void SetStartIndent(double points);
  std::optional<double> GetFirstLineIndent() const;
  void SetFirstLineIndent(double points);
};

class ITextRange
    : public detail::Counted<ATETextRangeRef, ATETextRangeSuite, &detail::TextEngineSuitePointers::textRange> {
 public:
  using Counted::Counted;
  ITextRange Clone() const;
  IStory GetStory() const;
  int32_t GetStart() const;
  int32_t GetEnd() const;
  int32_t GetSize() const;
  void SetRange(int32_t start, int32_t end);
  // Copies at most `capacity` units into `buffer`; the number copied.
  int32_t GetContents(ATEUnicode* buffer, int32_t capacity) const;
  void InsertAfter(const ATEUnicode* text, int32_t length);
  void InsertAfter(const std::u16string& text) {
    InsertAfter(reinterpret_cast<const ATEUnicode*>(text.data()), static_cast<int32_t>(text.size()));  // UTF-16 units as the engine's
  }
  void InsertAfter(const ITextRange& source);  // with its features
  void Remove();
  ICharFeatures GetUniqueCharFeatures() const;
  ICharFeatures GetUniqueLocalCharFeatures() const;
  void SetLocalCharFeatures(const ICharFeatures& features);
  void ReplaceOrAddLocalCharFeatures(const ICharFeatures& features);
  void ReplaceOrAddLocalParaFeatures(const IParaFeatures& features);
  void Select(bool addToSelection = false);
  void DeSelect();
  ITextFramesIterator GetTextFramesIterator() const;
};

class ITextRanges
    : public detail::Counted<ATETextRangesRef, ATETextRangesSuite, &detail::TextEngineSuitePointers::textRanges> {
 public:
  using Counted::Counted;
  static ITextRanges Empty();
  int32_t GetSize() const;
  void Add(const ITextRange& range);
  ITextRange Item(int32_t index) const;
  void Select(bool addToSelection = false);
  void DeSelect();
};

class IStory : public detail::Counted<ATEStoryRef, ATEStorySuite, &detail::TextEngineSuitePointers::story> {
 public:
  using Counted::Counted;
  bool operator==(const IStory& other) const;
  int32_t GetSize() const;
  ITextRange GetTextRange() const;  // the whole story
  ITextRange GetTextRange(int32_t start, int32_t end) const;
  int32_t GetFrameCount() const;
  ITextFrame GetFrame(int32_t index) const;
  ITextFramesIterator GetTextFramesIterator() const;
};

class ITextFrame
    : public detail::Counted<ATETextFrameRef, ATETextFrameSuite, &detail::TextEngineSuitePointers::textFrame> {
 public:
  using Counted::Counted;
  bool operator==(const ITextFrame& other) const;
  IStory GetStory() const;
  ITextRange GetTextRange() const;
  int32_t GetType() const;
  ITextLinesIterator GetTextLinesIterator() const;
};

class ITextFramesIterator
    : public detail::Counted<ATETextFramesIteratorRef, ATETextFramesIteratorSuite,
                             &detail::TextEngineSuitePointers::textFramesIterator> {
 public:
  using Counted::Counted;
  bool IsDone() const;
  void Next();
  ITextFrame Item() const;
  int32_t GetCount() const;
};

class ITextLinesIterator
    : public detail::Counted<ATETextLinesIteratorRef, ATETextLinesIteratorSuite,
                             &detail::TextEngineSuitePointers::textLinesIterator> {
 public:
  using Counted::Counted;
  bool IsDone() const;
  void Next();
  ITextRange GetTextRange() const;
};

}  // namespace ATE
