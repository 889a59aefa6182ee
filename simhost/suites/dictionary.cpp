// "AI Dictionary Suite" 8, 9 and 10 over art and document dictionaries
// (sdk/suites/ai_dictionary.h), with the references counted in DictionaryRefs.
#include "sdk/suites/ai_dictionary.h"

#include <cstring>

#include "simhost/suites/dictionary_refs.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {

AIDictionaryRef DictionaryRefs::Open(ArtId owner, std::vector<std::string> path) {
  auto ref = std::make_unique<AIDictionaryOpaque>();
  ref->document = Host::Current().CurrentDocumentHandle();
  ref->owner = owner;
  ref->path = std::move(path);
  AIDictionaryRef handle = ref.get();
  refs_.emplace(handle, std::move(ref));
  return handle;
}

bool DictionaryRefs::AddRef(AIDictionaryRef ref) {
  auto it = refs_.find(ref);
  if (it == refs_.end()) return false;
  ++it->second->references;
  return true;
}

bool DictionaryRefs::Release(AIDictionaryRef ref) {
  auto it = refs_.find(ref);
  if (it == refs_.end()) return false;
  if (--it->second->references == 0) refs_.erase(it);
  return true;
}

Dictionary* DictionaryRefs::Resolve(AIDictionaryRef ref, bool write) {
  static Dictionary none;
  auto it = refs_.find(ref);
  Host& host = Host::Current();
  if (it == refs_.end() || !host.HasDocument()) return nullptr;
  if (ref->document != host.CurrentDocumentHandle()) return nullptr;
  Document& doc = host.CurrentDocument();
  Dictionary* d = &doc.settings().dictionary;
  if (ref->owner != ArtId::None) {
    Art* a = doc.art(ref->owner);
    if (a == nullptr) return nullptr;
    if (!a->dictionary) {
      if (!write) {
        none.clear();
        return ref->path.empty() ? &none : nullptr;
      }
      a->dictionary.emplace();
    }
    d = &*a->dictionary;
  }
  for (const std::string& key : ref->path) {
    auto entry = d->find(key);
    if (entry == d->end()) return nullptr;
    auto* nested = std::get_if<Boxed<Dictionary>>(&entry->second);
    if (nested == nullptr) return nullptr;
    d = &**nested;
  }
  return d;
}

AIDictKey DictionaryRefs::Key(const std::string& name) {
  const std::string& interned = *keys_.insert(name).first;
  keyAddresses_.insert(&interned);
  return reinterpret_cast<AIDictKey>(&interned);
}

bool DictionaryRefs::KnownKey(AIDictKey key) const { return keyAddresses_.count(key) != 0; }

namespace {

constexpr char kName[] = kAIDictionarySuite;

DictionaryRefs& Refs() { return Host::Current().Service<DictionaryRefs>(); }

// The entry under `key`, or null; `d` is null when the reference or the key is not valid.
struct Lookup {
  Dictionary* d = nullptr;
  DictionaryValue* entry = nullptr;
  const std::string* key = nullptr;
};
Lookup Find(AIDictionaryRef ref, AIDictKey key, bool write) {
  Lookup l;
  if (key == nullptr || !Refs().KnownKey(key)) return l;
  l.d = Refs().Resolve(ref, write);
  if (l.d == nullptr) return l;
  l.key = &DictionaryRefs::KeyName(key);
  auto it = l.d->find(*l.key);
  if (it != l.d->end()) l.entry = &it->second;
  return l;
}

ASErr ReleaseDictionary(AIDictionaryRef dictionary) { return Refs().Release(dictionary) ? kNoErr : kBadParameterCode; }
ASErr AddRefDictionary(AIDictionaryRef dictionary) { return Refs().AddRef(dictionary) ? kNoErr : kBadParameterCode; }

ASErr CountEntries(AIDictionaryRef dictionary, int32_t* count) {
  Dictionary* d = Refs().Resolve(dictionary, false);
  if (d == nullptr || count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(d->size());
  return kNoErr;
}

ASErr GetNthKey(AIDictionaryRef dictionary, int32_t n, AIDictKey* key) {
  Dictionary* d = Refs().Resolve(dictionary, false);
  if (d == nullptr || key == nullptr || n < 0 || static_cast<size_t>(n) >= d->size()) return kBadParameterCode;
  *key = Refs().Key(std::next(d->begin(), n)->first);
  return kNoErr;
}

ASErr GetEntryType(AIDictionaryRef dictionary, AIDictKey key, int32_t* type) {
  Lookup l = Find(dictionary, key, false);
  if (l.d == nullptr || type == nullptr) return kBadParameterCode;
  static constexpr int32_t kTypes[] = {kBooleanEntryType, kIntegerEntryType, kRealEntryType, kStringEntryType,
                                       kDictionaryEntryType};
  *type = l.entry == nullptr ? kNoEntryType : kTypes[l.entry->index()];
  return kNoErr;
}

AIDictKey KeyFromName(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  return Refs().Key(name);
}

const char* GetKeyName(AIDictKey key) {
  if (key == nullptr || !Refs().KnownKey(key)) return nullptr;
  return DictionaryRefs::KeyName(key).c_str();
}

ASBoolean IsKnown(AIDictionaryRef dictionary, AIDictKey key) { return Find(dictionary, key, false).entry != nullptr; }

ASErr DeleteEntry(AIDictionaryRef dictionary, AIDictKey key) {
  Lookup l = Find(dictionary, key, false);
  if (l.entry == nullptr) return kBadParameterCode;
  l.d->erase(*l.key);
  return kNoErr;
}

template <class T>
ASErr Get(AIDictionaryRef dictionary, AIDictKey key, T* out) {
  Lookup l = Find(dictionary, key, false);
  if (l.entry == nullptr || out == nullptr) return kBadParameterCode;
  const T* v = std::get_if<T>(l.entry);
  if (v == nullptr) return kDictionaryTypeErr;
  *out = *v;
  return kNoErr;
}

template <class T>
ASErr Set(AIDictionaryRef dictionary, AIDictKey key, T value) {
  Lookup l = Find(dictionary, key, true);
  if (l.d == nullptr) return kBadParameterCode;
  (*l.d)[*l.key] = DictionaryValue(std::move(value));
  return kNoErr;
}

ASErr GetInteger(AIDictionaryRef d, AIDictKey k, int32_t* v) { return Get(d, k, v); }
ASErr SetInteger(AIDictionaryRef d, AIDictKey k, int32_t v) { return Set(d, k, v); }
ASErr GetBoolean(AIDictionaryRef d, AIDictKey k, ASBoolean* v) {
  bool b = false;
  ASErr code = v == nullptr ? kBadParameterCode : Get(d, k, &b);
  if (code == kNoErr) *v = b;
  return code;
}
ASErr SetBoolean(AIDictionaryRef d, AIDictKey k, ASBoolean v) { return Set(d, k, v != 0); }
ASErr GetReal(AIDictionaryRef d, AIDictKey k, double* v) { return Get(d, k, v); }
ASErr SetReal(AIDictionaryRef d, AIDictKey k, double v) { return Set(d, k, v); }

ASErr GetString(AIDictionaryRef d, AIDictKey k, const char** value) {
  Lookup l = Find(d, k, false);
  if (l.entry == nullptr || value == nullptr) return kBadParameterCode;
  const std::string* text = std::get_if<std::string>(l.entry);
  if (text == nullptr) return kDictionaryTypeErr;
  *value = text->c_str();
  return kNoErr;
}

ASErr SetString(AIDictionaryRef d, AIDictKey k, const char* value) {
  if (value == nullptr) return kBadParameterCode;
  if (Find(d, k, true).d == nullptr) return kBadParameterCode;
  return Set(d, k, Refs().StoredString(value));
}

ASErr GetDictEntry(AIDictionaryRef d, AIDictKey k, AIDictionaryRef* nested) {
  Lookup l = Find(d, k, false);
  if (l.entry == nullptr || nested == nullptr) return kBadParameterCode;
  if (!std::holds_alternative<Boxed<Dictionary>>(*l.entry)) return kDictionaryTypeErr;
  std::vector<std::string> path = d->path;
  path.push_back(*l.key);
  *nested = Refs().Open(d->owner, std::move(path));
  return kNoErr;
}

ASErr NewDictEntry(AIDictionaryRef d, AIDictKey k, AIDictionaryRef* nested) {
  if (nested == nullptr) return kBadParameterCode;
  Lookup l = Find(d, k, true);
  if (l.d == nullptr) return kBadParameterCode;
  (*l.d)[*l.key] = DictionaryValue(Dictionary{});
  std::vector<std::string> path = d->path;
  path.push_back(*l.key);
  *nested = Refs().Open(d->owner, std::move(path));
  return kNoErr;
}

// The version-8 layout; version 10 inserts one function at 2, moving each from 2 on one further.
template <int32_t V>
using DictionaryLayout = std::conditional_t<V == 10, Inserts<2>, Inserts<>>;
static_assert(kAIDictionarySuiteCount8 + DictionaryLayout<10>::kCount == kAIDictionarySuiteCount10);

template <int32_t V>
std::vector<SPSuiteFn> DictionaryTable() {
  return ServedTable<kName, V, AIDictionarySuite, DictionaryLayout<V>>()
      .template Put<&AIDictionarySuite::ReleaseDictionary, ReleaseDictionary>()
      .template Put<&AIDictionarySuite::CountEntries, CountEntries>()
      .template Put<&AIDictionarySuite::Function4, AddRefDictionary>()
      .template Put<&AIDictionarySuite::GetNthKey, GetNthKey>()
      .template Put<&AIDictionarySuite::GetEntryType, GetEntryType>()
      .template Put<&AIDictionarySuite::KeyFromName, KeyFromName>()
      .template Put<&AIDictionarySuite::GetKeyName, GetKeyName>()
      .template Put<&AIDictionarySuite::IsKnown, IsKnown>()
      .template Put<&AIDictionarySuite::DeleteEntry, DeleteEntry>()
      .template Put<&AIDictionarySuite::GetIntegerEntry, GetInteger>()
      .template Put<&AIDictionarySuite::SetIntegerEntry, SetInteger>()
      .template Put<&AIDictionarySuite::GetBooleanEntry, GetBoolean>()
      .template Put<&AIDictionarySuite::SetBooleanEntry, SetBoolean>()
      .template Put<&AIDictionarySuite::GetRealEntry, GetReal>()
      .template Put<&AIDictionarySuite::SetRealEntry, SetReal>()
      .template Put<&AIDictionarySuite::GetDictEntry, GetDictEntry>()
      .template Put<&AIDictionarySuite::NewDictEntry, NewDictEntry>()
      .template Put<&AIDictionarySuite::GetStringEntry, GetString>()
      .template Put<&AIDictionarySuite::SetStringEntry, SetString>()
      .Take();
}

}  // namespace

void InstallDictionarySuite(Host& host) {
  host.Suites().Offer(kAIDictionarySuite, 8, DictionaryTable<8>());
  host.Suites().Offer(kAIDictionarySuite, 9, DictionaryTable<9>());
  host.Suites().Offer(kAIDictionarySuite, 10, DictionaryTable<10>());
}

}  // namespace simhost
