#include "artwork/art/art_dictionary.h"

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {
const AIDictionarySuite* Table(const ScopedDictionarySuite& suite) { return suite.As<AIDictionarySuite>(); }
}  // namespace

ArtDictionary::ArtDictionary(const SPBasicSuite* basic, const AIArtSuite* artSuite, AIArtHandle art,
                             bool forWriting)
    : suite_(basic, kAIDictionarySuite, kAIDictionarySuiteVersion8) {
  const AIDictionarySuite* d = Table(suite_);
  // A host table with an empty slot among those used here answers as a host without the suite.
  if (d->ReleaseDictionary == nullptr || d->KeyFromName == nullptr || d->IsKnown == nullptr ||
      d->DeleteEntry == nullptr || d->GetStringEntry == nullptr || d->SetStringEntry == nullptr)
    ThrowIfSdkError(kUnimplementedCode, kAIDictionarySuite);
  if (forWriting || HostCall(artSuite, &AIArtSuite::HasDictionary, art) != 0)
    ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetDictionary, art, &dictionary_), "Read object dictionary");
}

ArtDictionary::~ArtDictionary() {
  // A destructor has no one to report to: the reference is given back once, whatever the host answers.
  if (dictionary_ != nullptr) (void)HostCall(Table(suite_), &AIDictionarySuite::ReleaseDictionary, dictionary_);
}

bool ArtDictionary::HasKey(const std::string& key) const {
  if (dictionary_ == nullptr) return false;
  const AIDictKey k = HostCall(Table(suite_), &AIDictionarySuite::KeyFromName, key.c_str());
  return HostCall(Table(suite_), &AIDictionarySuite::IsKnown, dictionary_, k) != 0;
}

std::string ArtDictionary::ReadString(const std::string& key) const {
  if (!HasKey(key)) return "";
  const AIDictKey k = HostCall(Table(suite_), &AIDictionarySuite::KeyFromName, key.c_str());
  const char* text = nullptr;
  ThrowIfSdkError(HostCall(Table(suite_), &AIDictionarySuite::GetStringEntry, dictionary_, k, &text),
                  "Read object metadata");
  return text != nullptr ? std::string(text) : std::string();
}

void ArtDictionary::WriteString(const std::string& key, const std::string& text) {
  RequireOrThrow(dictionary_ != nullptr, "Missing writable dictionary");
  const AIDictKey k = HostCall(Table(suite_), &AIDictionarySuite::KeyFromName, key.c_str());
  ThrowIfSdkError(HostCall(Table(suite_), &AIDictionarySuite::SetStringEntry, dictionary_, k, text.c_str()),
                  "Write object metadata");
  RequireOrThrow(ReadString(key) == text, "Host did not store the expected object metadata");
}

void ArtDictionary::Remove(const std::string& key) {
  if (!HasKey(key)) return;
  const AIDictKey k = HostCall(Table(suite_), &AIDictionarySuite::KeyFromName, key.c_str());
  ThrowIfSdkError(HostCall(Table(suite_), &AIDictionarySuite::DeleteEntry, dictionary_, k), "Remove object metadata");
}

}  // namespace pexa
