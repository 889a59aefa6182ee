// "AI Preference Suite" 6 and 7 (sdk/suites/ai_preference.h) over the host's preference store.
#include "sdk/suites/ai_preference.h"

#include "simhost/suites/served.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/ui/preferences.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIPreferenceSuite;

Preferences& Store() { return Host::Current().Service<Preferences>(); }
UnicodeStrings& Strings() { return Host::Current().Service<UnicodeStrings>(); }

// A missing preference is not an error: `value` is left alone and the call succeeds, so whatever
// the caller put there beforehand serves as the default.
ASErr GetReal(const char* prefix, const char* suffix, double* value) {
  if (prefix == nullptr || suffix == nullptr || value == nullptr) return kBadParameterCode;
  auto it = Store().reals.find({prefix, suffix});
  if (it != Store().reals.end()) *value = it->second;
  return kNoErr;
}

ASErr GetString(const char* prefix, const char* suffix, AIUnicodeStringHandle value) {
  // The handle is checked before `value->units` is touched below.
  if (prefix == nullptr || suffix == nullptr || !Strings().Valid(value)) return kBadParameterCode;
  auto it = Store().strings.find({prefix, suffix});
  if (it != Store().strings.end()) value->units = it->second;  // else the caller's default stands
  return kNoErr;
}

ASErr PutString(const char* prefix, const char* suffix, AIUnicodeStringHandle value) {
  if (prefix == nullptr || suffix == nullptr || !Strings().Valid(value)) return kBadParameterCode;
  // Creates the entry or overwrites the old one; GetString finds it under the same prefix and
  // suffix pair.
  Store().strings[{prefix, suffix}] = value->units;
  return kNoErr;
}

// The version is a template parameter because ServedTable takes it as one. Both versions serve the
// same three functions.
template <int32_t V>
std::vector<SPSuiteFn> PreferenceTable() {
  ServedTable<kName, V, AIPreferenceSuite> t;
  // `template` is needed because the type of `t` depends on V; without it the `<` would parse as
  // less-than.
  t.template Put<&AIPreferenceSuite::GetRealPreference, GetReal>()
      .template Put<&AIPreferenceSuite::GetUnicodeStringPreference, GetString>()
      .template Put<&AIPreferenceSuite::PutUnicodeStringPreference, PutString>();
  return t.Take();
}

}  // namespace

void InstallPreferenceSuite(Host& host) {
  // Both versions work on one store, so a string put through 6 reads back through 7.
  host.Suites().Offer(kAIPreferenceSuite, 6, PreferenceTable<6>());
  host.Suites().Offer(kAIPreferenceSuite, 7, PreferenceTable<7>());
}

}  // namespace simhost
