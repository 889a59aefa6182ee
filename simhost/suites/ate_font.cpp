// "ATE Font Suite" 1: the machine's fonts as the text engine names them (sdk/suites/ate_font.h).
#include "sdk/suites/ate_font.h"

#include <algorithm>
#include <cstring>

#include "simhost/suites/served.h"
#include "simhost/suites/text_engine.h"

namespace simhost {

namespace {

// Lets a plug-in look up fonts of the machine by name, compare them and read their identity and
// PostScript name. FindFont turns a name into a handle, and the other calls resolve a handle back
// to its Font through FontOf.
constexpr char kName[] = kATEFontSuite;
constexpr auto K = TextRefKind::Font;

// Null when the handle is not found as a Font handle, which the callers answer with
// kATEBadParameter.
const Font* FontOf(ATEFontRef ref) {
  TextObject* o = CurrentTextRefs().Find(ref, K);
  return o == nullptr ? nullptr : o->font;
}

// Equality is that of the Font object's address: two handles are equal when they lead to the same
// object.
ATEErr IsEqual(ATEFontRef a, ATEFontRef b, ATEBool8* equal) {
  const Font* x = FontOf(a);
  const Font* y = FontOf(b);
  if (x == nullptr || y == nullptr || equal == nullptr) return kATEBadParameter;
  *equal = x == y;
  return kATENoError;
}

ATEErr GetIdentity(ATEFontRef ref, uint64_t* identity) {
  const Font* f = FontOf(ref);
  if (f == nullptr || identity == nullptr) return kATEBadParameter;
  *identity = f->identity();
  return kATENoError;
}

// Copies as much of the name as fits and reports its full length, so a caller can pass a null
// `name` with capacity 0 to learn the size first. The length leaves out the terminator, so the
// buffer needs length + 1 bytes.
ATEErr GetPostScriptName(ATEFontRef ref, char* name, int32_t capacity, int32_t* length) {
  const Font* f = FontOf(ref);
  if (f == nullptr || capacity < 0 || (name == nullptr && capacity > 0)) return kATEBadParameter;
  const std::string& ps = f->postScriptName();
  if (capacity > 0) {
    // One byte is kept for the terminator: an 11-byte name with capacity 5 copies 4 bytes, ends at
    // name[4] and still reports 11. The capacity > 0 test above keeps the subtraction from
    // wrapping around.
    size_t n = std::min(ps.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(name, ps.data(), n);
    name[n] = '\0';
  }
  if (length != nullptr) *length = static_cast<int32_t>(ps.size());
  return kATENoError;
}

// There is no separate answer for a failed lookup: once both pointers are non-null, the call
// returns kATENoError.
ATEErr FindFont(const char* name, ATEFontRef* font) {
  if (name == nullptr || font == nullptr) return kATEBadParameter;
  *font = MakeFontRef(MachineFonts().Find(name));
  return kATENoError;
}

}  // namespace

void InstallATEFontSuite(Host& host) {
  constexpr int32_t V = kATEFontSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, ATEFontSuite>()
                          .Put<&ATEFontSuite::AddRef, AddRefText<ATEFontRef, K>>()
                          .Put<&ATEFontSuite::Release, ReleaseText<ATEFontRef, K>>()
                          .Put<&ATEFontSuite::IsEqual, IsEqual>()
                          .Put<&ATEFontSuite::GetIdentity, GetIdentity>()
                          .Put<&ATEFontSuite::GetPostScriptName, GetPostScriptName>()
                          .Put<&ATEFontSuite::FindFont, FindFont>()
                          .Take());
}

}  // namespace simhost
