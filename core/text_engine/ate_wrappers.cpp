/*
 * Wraps the text engine's C-style function tables in C++ objects that hold a host reference. A
 * method passes its reference and local output variables through HostCall, lets Check turn an
 * error code into an Exception, and only then returns the value or wraps the new reference. The
 * tables come from the shared gTextEngineSuites, so they must be filled before the static Empty
 * functions are used. Attributes that may be unassigned come back as std::optional.
 */
#include "core/text_engine/ate_wrappers.h"

#include <vector>

namespace ATE {

using pexa::HostCall;
using pexa::gTextEngineSuites;

// Callers place this around the host call itself, so an error leaves the method before any output
// variable is read or wrapped.
void Check(ATEErr code) {
  if (code != kATENoError) throw Exception(code);
}

namespace {

// Read from the shared record at each call rather than cached, so a table pointer that is filled
// or emptied later is seen.
const ATECharFeaturesSuite* Chars() { return gTextEngineSuites.charFeatures; }
const ATEParaFeaturesSuite* Paras() { return gTextEngineSuites.paraFeatures; }

// An attribute's value, absent when it is not assigned.
template <class T, class Suite, class Ref, class Fn>
std::optional<T> Attribute(const Suite* suite, Fn getter, Ref ref) {
  // The host reports two things, whether the attribute is assigned and its value. Testing the flag
  // keeps an unassigned attribute distinct from a real 0: assigned 1 with value 0 returns 0,
  // assigned 0 returns nullopt.
  ATEBool8 assigned = 0;
  T value{};
  Check(HostCall(suite, getter, ref, &assigned, &value));
  if (assigned == 0) return std::nullopt;
  return value;
}

template <class Suite, class Ref>
bool Equal(const Suite* suite, Ref a, Ref b) {
  // Asks the host whether the two references denote the same object instead of comparing the
  // pointers. The result starts as unequal.
  ATEBool8 equal = 0;
  Check(HostCall(suite, &Suite::IsEqual, a, b, &equal));
  return equal != 0;
}

}  // namespace

bool IFont::operator==(const IFont& other) const { return Equal(S(), ref_, other.ref_); }

std::string IFont::GetPostScriptName() const {
  // The first call passes no buffer and only asks for the length; the second fetches the name. A
  // length of 5 gives a buffer of 6 zero-filled bytes, leaving room for a terminator, and a
  // negative length is treated as 0, giving 1 byte.
  int32_t length = 0;
  Check(HostCall(S(), &ATEFontSuite::GetPostScriptName, ref_, nullptr, 0, &length));
  std::vector<char> name(static_cast<size_t>(length < 0 ? 0 : length) + 1);
  Check(HostCall(S(), &ATEFontSuite::GetPostScriptName, ref_, name.data(), static_cast<int32_t>(name.size()), &length));
  // Built from the character pointer, so the string ends at the first zero byte and the spare
  // bytes of the buffer are not included.
  return std::string(name.data());
}

bool IApplicationPaint::operator==(const IApplicationPaint& other) const { return Equal(S(), ref_, other.ref_); }

// Static, so there is no object to take a table from; it goes through Chars() instead. The result
// is a fresh feature set to be filled with the setters.
ICharFeatures ICharFeatures::Empty() {
  ATECharFeaturesRef made = nullptr;
  Check(HostCall(Chars(), &ATECharFeaturesSuite::Initialize, &made));
  return ICharFeatures(made);
}

ICharFeatures ICharFeatures::Clone() const {
  ATECharFeaturesRef made = nullptr;
  Check(HostCall(S(), &ATECharFeaturesSuite::Clone, ref_, &made));
  return ICharFeatures(made);
}

std::optional<IFont> ICharFeatures::GetFont() const {
  ATEBool8 assigned = 0;
  ATEFontRef font = nullptr;
  Check(HostCall(S(), &ATECharFeaturesSuite::GetFont, ref_, &assigned, &font));
  // Wrapped before the tests, so a reference that arrives with assigned equal to 0 still passes
  // through the wrapper's destructor. A null font counts as absent even when the flag is set.
  IFont held(font);
  if (assigned == 0 || font == nullptr) return std::nullopt;
  return held;
}
void ICharFeatures::SetFont(const IFont& font) { Check(HostCall(S(), &ATECharFeaturesSuite::SetFont, ref_, font.GetRef())); }

// Generates a getter and setter pair. Name is pasted into both the method and the table member, so
// FontSize needs GetFontSize and SetFontSize in ICharFeatures and in ATECharFeaturesSuite. T is
// the type callers see and Host the type the table function uses.
#define PEXA_ATE_CHAR_ATTRIBUTE(Name, T, Host)                                                         \
  std::optional<T> ICharFeatures::Get##Name() const {                                                  \
    std::optional<Host> v = Attribute<Host>(S(), &ATECharFeaturesSuite::Get##Name, ref_);             \
    if (!v) return std::nullopt;                                                                       \
    return static_cast<T>(*v);                                                                         \
  }                                                                                                    \
  void ICharFeatures::Set##Name(T value) {                                                             \
    Check(HostCall(S(), &ATECharFeaturesSuite::Set##Name, ref_, static_cast<Host>(value)));            \
  }
// AutoLeading is the one entry whose two types differ, bool outside and ATEBool8 at the host, and
// is why the macro casts in both directions. Giving bool as its Host type would pass the wrong
// pointer type to the getter.
PEXA_ATE_CHAR_ATTRIBUTE(FontSize, double, double)
PEXA_ATE_CHAR_ATTRIBUTE(HorizontalScale, double, double)
PEXA_ATE_CHAR_ATTRIBUTE(VerticalScale, double, double)
PEXA_ATE_CHAR_ATTRIBUTE(Tracking, int32_t, int32_t)
PEXA_ATE_CHAR_ATTRIBUTE(BaselineShift, double, double)
PEXA_ATE_CHAR_ATTRIBUTE(AutoLeading, bool, ATEBool8)
PEXA_ATE_CHAR_ATTRIBUTE(Leading, double, double)
PEXA_ATE_CHAR_ATTRIBUTE(CharacterRotation, double, double)
#undef PEXA_ATE_CHAR_ATTRIBUTE

std::optional<IApplicationPaint> ICharFeatures::GetFillColor() const {
  // Same pattern as GetFont: wrap first, then answer nullopt if the colour is unassigned or the
  // reference is null.
  ATEBool8 assigned = 0;
  ATEApplicationPaintRef paint = nullptr;
  Check(HostCall(S(), &ATECharFeaturesSuite::GetFillColor, ref_, &assigned, &paint));
  IApplicationPaint held(paint);
  if (assigned == 0 || paint == nullptr) return std::nullopt;
  return held;
}

// The paragraph counterpart of ICharFeatures::Empty, again using the shared table because no
// object exists yet.
IParaFeatures IParaFeatures::Empty() {
  ATEParaFeaturesRef made = nullptr;
  Check(HostCall(Paras(), &ATEParaFeaturesSuite::Initialize, &made));
  return IParaFeatures(made);
}
std::optional<double> IParaFeatures::GetStartIndent() const {
  return Attribute<double>(S(), &ATEParaFeaturesSuite::GetStartIndent, ref_);
}
void IParaFeatures::SetStartIndent(double v) { Check(HostCall(S(), &ATEParaFeaturesSuite::SetStartIndent, ref_, v)); }
std::optional<double> IParaFeatures::GetFirstLineIndent() const {
  return Attribute<double>(S(), &ATEParaFeaturesSuite::GetFirstLineIndent, ref_);
}
void IParaFeatures::SetFirstLineIndent(double v) {
  Check(HostCall(S(), &ATEParaFeaturesSuite::SetFirstLineIndent, ref_, v));
}

ITextRange ITextRange::Clone() const {
  ATETextRangeRef made = nullptr;
  Check(HostCall(S(), &ATETextRangeSuite::Clone, ref_, &made));
  return ITextRange(made);
}
IStory ITextRange::GetStory() const {
  ATEStoryRef story = nullptr;
  Check(HostCall(S(), &ATETextRangeSuite::GetStory, ref_, &story));
  return IStory(story);
}
int32_t ITextRange::GetStart() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATETextRangeSuite::GetStart, ref_, &v));
  return v;
}
int32_t ITextRange::GetEnd() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATETextRangeSuite::GetEnd, ref_, &v));
  return v;
}
int32_t ITextRange::GetSize() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATETextRangeSuite::GetSize, ref_, &v));
  return v;
}
void ITextRange::SetRange(int32_t start, int32_t end) { Check(HostCall(S(), &ATETextRangeSuite::SetRange, ref_, start, end)); }
// Buffer and capacity go to the host unchanged and no terminator is added here, so callers should
// rely on the returned count to know how much text they have.
int32_t ITextRange::GetContents(ATEUnicode* buffer, int32_t capacity) const {
  int32_t count = 0;
  Check(HostCall(S(), &ATETextRangeSuite::GetContents, ref_, buffer, capacity, &count));
  return count;
}
// The length is explicit; nothing here looks for a terminator in the text.
void ITextRange::InsertAfter(const ATEUnicode* text, int32_t length) {
  Check(HostCall(S(), &ATETextRangeSuite::InsertAfter, ref_, text, length));
}
// The C table cannot overload by argument type, so this overload maps to the separate
// InsertRangeAfter function.
void ITextRange::InsertAfter(const ITextRange& source) {
  Check(HostCall(S(), &ATETextRangeSuite::InsertRangeAfter, ref_, source.GetRef()));
}
void ITextRange::Remove() { Check(HostCall(S(), &ATETextRangeSuite::Remove, ref_)); }
ICharFeatures ITextRange::GetUniqueCharFeatures() const {
  ATECharFeaturesRef f = nullptr;
  Check(HostCall(S(), &ATETextRangeSuite::GetUniqueCharFeatures, ref_, &f));
  return ICharFeatures(f);
}
ICharFeatures ITextRange::GetUniqueLocalCharFeatures() const {
  ATECharFeaturesRef f = nullptr;
  Check(HostCall(S(), &ATETextRangeSuite::GetUniqueLocalCharFeatures, ref_, &f));
  return ICharFeatures(f);
}
// Replaces the local overrides as a set: an attribute left unassigned in f loses its earlier local
// value. Use ReplaceOrAddLocalCharFeatures to change some attributes and keep the others.
void ITextRange::SetLocalCharFeatures(const ICharFeatures& f) {
  Check(HostCall(S(), &ATETextRangeSuite::SetLocalCharFeatures, ref_, f.GetRef()));
}
void ITextRange::ReplaceOrAddLocalCharFeatures(const ICharFeatures& f) {
  Check(HostCall(S(), &ATETextRangeSuite::ReplaceOrAddLocalCharFeatures, ref_, f.GetRef()));
}
void ITextRange::ReplaceOrAddLocalParaFeatures(const IParaFeatures& f) {
  Check(HostCall(S(), &ATETextRangeSuite::ReplaceOrAddLocalParaFeatures, ref_, f.GetRef()));
}
// The flag is converted to an explicit 1 or 0 of the host's own boolean type.
void ITextRange::Select(bool add) { Check(HostCall(S(), &ATETextRangeSuite::Select, ref_, ATEBool8(add ? 1 : 0))); }
void ITextRange::DeSelect() { Check(HostCall(S(), &ATETextRangeSuite::DeSelect, ref_)); }
ITextFramesIterator ITextRange::GetTextFramesIterator() const {
  ATETextFramesIteratorRef it = nullptr;
  Check(HostCall(S(), &ATETextRangeSuite::GetTextFramesIterator, ref_, &it));
  return ITextFramesIterator(it);
}

// Starts a collection that is then filled through Add; the table is taken from the shared record
// because there is no object yet.
ITextRanges ITextRanges::Empty() {
  ATETextRangesRef made = nullptr;
  Check(HostCall(gTextEngineSuites.textRanges, &ATETextRangesSuite::Initialize, &made));
  return ITextRanges(made);
}
int32_t ITextRanges::GetSize() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATETextRangesSuite::GetSize, ref_, &v));
  return v;
}
void ITextRanges::Add(const ITextRange& range) { Check(HostCall(S(), &ATETextRangesSuite::Add, ref_, range.GetRef())); }
// The index is handed to the host as given, and an error answer for it surfaces as an Exception
// from Check.
ITextRange ITextRanges::Item(int32_t index) const {
  ATETextRangeRef r = nullptr;
  Check(HostCall(S(), &ATETextRangesSuite::Item, ref_, index, &r));
  return ITextRange(r);
}
void ITextRanges::Select(bool add) { Check(HostCall(S(), &ATETextRangesSuite::Select, ref_, ATEBool8(add ? 1 : 0))); }
void ITextRanges::DeSelect() { Check(HostCall(S(), &ATETextRangesSuite::DeSelect, ref_)); }

bool IStory::operator==(const IStory& other) const { return Equal(S(), ref_, other.ref_); }
int32_t IStory::GetSize() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATEStorySuite::GetSize, ref_, &v));
  return v;
}
// The overload without arguments covers the whole story and uses its own table function, so no
// start or end has to be worked out here.
ITextRange IStory::GetTextRange() const {
  ATETextRangeRef r = nullptr;
  Check(HostCall(S(), &ATEStorySuite::GetTextRange_Entire, ref_, &r));
  return ITextRange(r);
}
ITextRange IStory::GetTextRange(int32_t start, int32_t end) const {
  ATETextRangeRef r = nullptr;
  Check(HostCall(S(), &ATEStorySuite::GetTextRange, ref_, start, end, &r));
  return ITextRange(r);
}
int32_t IStory::GetFrameCount() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATEStorySuite::GetFrameCount, ref_, &v));
  return v;
}
// Pairs with GetFrameCount for access by index; GetTextFramesIterator walks the frames without
// one.
ITextFrame IStory::GetFrame(int32_t index) const {
  ATETextFrameRef f = nullptr;
  Check(HostCall(S(), &ATEStorySuite::GetFrame, ref_, index, &f));
  return ITextFrame(f);
}
ITextFramesIterator IStory::GetTextFramesIterator() const {
  ATETextFramesIteratorRef it = nullptr;
  Check(HostCall(S(), &ATEStorySuite::GetTextFramesIterator, ref_, &it));
  return ITextFramesIterator(it);
}

bool ITextFrame::operator==(const ITextFrame& other) const { return Equal(S(), ref_, other.ref_); }
IStory ITextFrame::GetStory() const {
  ATEStoryRef s = nullptr;
  Check(HostCall(S(), &ATETextFrameSuite::GetStory, ref_, &s));
  return IStory(s);
}
ITextRange ITextFrame::GetTextRange() const {
  ATETextRangeRef r = nullptr;
  Check(HostCall(S(), &ATETextFrameSuite::GetTextRange, ref_, &r));
  return ITextRange(r);
}
int32_t ITextFrame::GetType() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATETextFrameSuite::GetType, ref_, &v));
  return v;
}
ITextLinesIterator ITextFrame::GetTextLinesIterator() const {
  ATETextLinesIteratorRef it = nullptr;
  Check(HostCall(S(), &ATETextFrameSuite::GetTextLinesIterator, ref_, &it));
  return ITextLinesIterator(it);
}

// The flag starts as done, so a loop ends rather than runs on if the host leaves it unwritten. The
// usual order is to test IsDone, read Item, then call Next.
bool ITextFramesIterator::IsDone() const {
  ATEBool8 done = 1;
  Check(HostCall(S(), &ATETextFramesIteratorSuite::IsDone, ref_, &done));
  return done != 0;
}
void ITextFramesIterator::Next() { Check(HostCall(S(), &ATETextFramesIteratorSuite::Next, ref_)); }
ITextFrame ITextFramesIterator::Item() const {
  ATETextFrameRef f = nullptr;
  Check(HostCall(S(), &ATETextFramesIteratorSuite::Item, ref_, &f));
  return ITextFrame(f);
}
int32_t ITextFramesIterator::GetCount() const {
  int32_t v = 0;
  Check(HostCall(S(), &ATETextFramesIteratorSuite::GetCount, ref_, &v));
  return v;
}

// Starts as done for the same reason as the frame iterator.
bool ITextLinesIterator::IsDone() const {
  ATEBool8 done = 1;
  Check(HostCall(S(), &ATETextLinesIteratorSuite::IsDone, ref_, &done));
  return done != 0;
}
void ITextLinesIterator::Next() { Check(HostCall(S(), &ATETextLinesIteratorSuite::Next, ref_)); }
// A line is handed out as a text range, not as a type of its own, so the ITextRange methods apply
// to it directly. Read it before calling Next.
ITextRange ITextLinesIterator::GetTextRange() const {
  ATETextRangeRef r = nullptr;
  Check(HostCall(S(), &ATETextLinesIteratorSuite::GetTextRange, ref_, &r));
  return ITextRange(r);
}

}  // namespace ATE
