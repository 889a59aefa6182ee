/*
 * Binds the blocks suite and the newest usable Unicode string suite, rebuilding the latter as a
 * private table in one fixed layout. Binding holds the blocks suite first, then tries string
 * versions from newest to oldest; the mapped table and the two caller pointers are published only
 * once both suites are usable. The host's string table and its version are remembered because the
 * release must name the version that was acquired. The free functions work on one shared binder
 * and the global pointers, and a run flag decides whether a binding made for a message outlives
 * that message.
 */
#include "core/strings/string_suites.h"

#include <cstdio>
#include <initializer_list>
#include <type_traits>

#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"

namespace pexa {

namespace {

constexpr int32_t kStringVersions[] = {kAIUnicodeStringSuiteVersion10, kAIUnicodeStringSuiteVersion9,
                                       kAIUnicodeStringSuiteVersion8};

// The host's position of version-8 position `p`, in a table that inserts functions at
// `inserted` (its own positions, ascending).
size_t HostPosition(size_t p, std::initializer_list<size_t> inserted) {
  // The list must ascend because each step compares against the already shifted position. With
  // {10, 14, 33, 34}, 13 becomes 14 at the first entry and 15 at the second, while 12 stops at 13.
  // With {31, 32}, 30 stays 30 and 31 becomes 33.
  for (size_t at : inserted)
    if (at <= p) ++p;
  return p;
}

// Takes the host's function at `position` into the member; false for an empty slot.
template <auto Member>
bool Take(AIUnicodeStringSuite& table, const void* suite, size_t position) {
  using Fn = std::remove_reference_t<decltype(table.*Member)>;
  table.*Member = host_call::SlotAt<Fn>(suite, position);
  return table.*Member != nullptr;
}

// Every member of the version-8 layout in its order, each from its position in the host's
// table; stops at the first empty slot.
template <auto... Members>
bool TakeAll(AIUnicodeStringSuite& table, const void* suite, std::initializer_list<size_t> inserted) {
  // A member missing from the list or added to it would shift the later positions, so the count is
  // checked at compile time.
  static_assert(sizeof...(Members) == kUnicodeStringV8Count);
  size_t p = 0;
  // The && fold runs left to right, so p++ gives each member its own index in list order and a
  // null slot ends the work with later members still null.
  return (Take<Members>(table, suite, HostPosition(p++, inserted)) && ...);
}

using S = AIUnicodeStringSuite;
bool TakeVersion8Layout(S& table, const void* suite, std::initializer_list<size_t> inserted) {
  // The order of this list is the layout: a member's index here is its version-8 position. Clear
  // is at 10, so it is read from 11 in a version-10 table; Resize is at 31 and is read from 33 in
  // version 9 and 35 in version 10.
  return TakeAll<&S::New, &S::NewFromUTF8, &S::NewFromUTF16, &S::NewCopy, &S::Dispose, &S::Assign, &S::AssignUTF8,
                 &S::AssignUTF16, &S::Length, &S::IsEmpty, &S::Clear, &S::UTF8Length, &S::GetUTF8, &S::GetUTF16,
                 &S::Append, &S::AppendUTF8, &S::Compare, &S::CompareNoCase, &S::Find, &S::FindLast, &S::Substring,
                 &S::Erase, &S::Insert, &S::Replace, &S::UnitAt, &S::ToLower, &S::ToUpper, &S::Hash,
                 &S::NewFromPlatform, &S::GetPlatform, &S::Swap, &S::Resize, &S::StartsWith, &S::EndsWith,
                 &S::CodePointCount, &S::EqualsUTF8, &S::Trim, &S::IsValid>(table, suite, inserted);
}

}  // namespace

bool StringSuiteBinder::Map(int32_t version, const void* suite) {
  // Starting from an empty table keeps functions of an earlier attempt from mixing with this one.
  table_ = AIUnicodeStringSuite{};
  switch (version) {
    case kAIUnicodeStringSuiteVersion8:
      return TakeVersion8Layout(table_, suite, {});
    case kAIUnicodeStringSuiteVersion9:
      return TakeVersion8Layout(table_, suite, {31, 32});
    case kAIUnicodeStringSuiteVersion10:
      return TakeVersion8Layout(table_, suite, {10, 14, 33, 34});
    default:
      return false;
  }
}

bool MapUnicodeStringSuite(StringSuiteBinder& binder, int32_t version, const void* suite) {
  return binder.Map(version, suite);
}

void LogStringSuiteStep(LogCallback log, const char* name, int32_t version, ASErr code, const char* stage) {
  if (log == nullptr) return;
  char line[256];
  std::snprintf(line, sizeof line, "string suites: %s v%d error=%ld %s", name, static_cast<int>(version),
                static_cast<long>(code), stage);
  log(line);
}

ASErr StringSuiteBinder::Bind(const SPBasicSuite* basic, const SPBlocksSuite** blocks,
                              const AIUnicodeStringSuite** table, LogCallback log) {
  // The shortcut needs the caller's own pointers to be set as well, so cleared pointers lead to a
  // new binding even when a version is recorded.
  if (version_ != 0 && *blocks != nullptr && *table == &table_) return kNoErr;
  if (!BasicSuiteComplete(basic)) return kBadParameterCode;
  *blocks = nullptr;
  *table = nullptr;

  const void* blocksTable = nullptr;
  ASErr code = HostCall(basic, &SPBasicSuite::AcquireSuite, kSPBlocksSuite, kSPBlocksSuiteVersion, &blocksTable);
  if (code != kNoErr || blocksTable == nullptr) {
    // Success with a null table still counts as an acquisition, so it is given back before being
    // reported as a bad parameter.
    if (code == kNoErr) GiveBackSuite(basic, kSPBlocksSuite, kSPBlocksSuiteVersion);
    LogStringSuiteStep(log, kSPBlocksSuite, kSPBlocksSuiteVersion, code == kNoErr ? kBadParameterCode : code,
                       blocksTable != nullptr ? "acquire failed" : "acquire failed/null");
    return code == kNoErr ? kBadParameterCode : code;
  }
  auto* blocksSuite = static_cast<const SPBlocksSuite*>(blocksTable);
  // The three functions are checked before publishing, so users of the blocks pointer never meet a
  // null one among them.
  if (!blocksSuite->AllocateBlock || !blocksSuite->FreeBlock || !blocksSuite->ReallocateBlock) {
    GiveBackSuite(basic, kSPBlocksSuite, kSPBlocksSuiteVersion);
    LogStringSuiteStep(log, kSPBlocksSuite, kSPBlocksSuiteVersion, kBadParameterCode, "incomplete table");
    return kBadParameterCode;
  }

  for (int32_t version : kStringVersions) {
    const void* suite = nullptr;
    code = HostCall(basic, &SPBasicSuite::AcquireSuite, kAIUnicodeStringSuite, version, &suite);
    // Map runs only on a non-null table, and a null slot in it makes the version unusable.
    if (code == kNoErr && suite != nullptr && Map(version, suite)) {
      version_ = version;
      suite_ = suite;
      *blocks = blocksSuite;
      *table = &table_;
      LogStringSuiteStep(log, kAIUnicodeStringSuite, version, kNoErr, "ready (mapped)");
      return kNoErr;
    }
    // The host granted this version but it cannot be used: its acquisition is returned, and the
    // changed code ends the loop below.
    if (code == kNoErr) {
      GiveBackSuite(basic, kAIUnicodeStringSuite, version);
      code = kBadParameterCode;
    }
    LogStringSuiteStep(log, kAIUnicodeStringSuite, version, code,
                       suite != nullptr ? "acquire/bind failed" : "unavailable/null");
    // Only an absent version leads on to an older one. If 10 is not found, 9 is tried; if 10 is
    // found with an empty slot, the walk ends there.
    if (code != kSuiteNotFoundCode) break;
  }
  // A failed Map may have left the first functions in place, so the table is emptied again.
  table_ = AIUnicodeStringSuite{};
  GiveBackSuite(basic, kSPBlocksSuite, kSPBlocksSuiteVersion);
  return code;
}

void StringSuiteBinder::Release(const SPBasicSuite* basic, const SPBlocksSuite** blocks,
                                const AIUnicodeStringSuite** table) {
  *table = nullptr;
  // The version must still be set here, since the string suite is given back at the version
  // obtained; it is cleared afterwards. The strings go before the blocks, the reverse of binding.
  if (suite_ != nullptr) GiveBackSuite(basic, kAIUnicodeStringSuite, version_);
  suite_ = nullptr;
  version_ = 0;
  table_ = AIUnicodeStringSuite{};
  // The binder keeps no record of the blocks suite, so the caller's pointer is what tells that it
  // is held. After a release both pointers are null and a second call gives nothing back.
  if (*blocks != nullptr) GiveBackSuite(basic, kSPBlocksSuite, kSPBlocksSuiteVersion);
  *blocks = nullptr;
}

ASErr EnsureStringSuites(const SPBasicSuite* basic) {
  return TheStringSuiteBinder().Bind(basic, &gSPBlocksSuite, &gUnicodeStringSuite, WriteLogLine);
}

void ReleaseStringSuites(const SPBasicSuite* basic) {
  StringSuitesBoundForRun() = false;
  TheStringSuiteBinder().Release(basic, &gSPBlocksSuite, &gUnicodeStringSuite);
}

ASErr BindStringSuitesForRun(const SPBasicSuite* basic) {
  // The flag is set before the attempt and stays set if it fails, so that a later message's
  // successful binding is kept.
  StringSuitesBoundForRun() = true;
  return EnsureStringSuites(basic);
}

MessageStringSuites::MessageStringSuites(const SPBasicSuite* basic) : basic_(basic) {
  // This has to be read before binding, because afterwards a fresh binding looks the same as an
  // earlier one. With nested objects only the outer one sees unbound suites, so the inner one does
  // not release them early.
  const bool bound = gSPBlocksSuite != nullptr && gUnicodeStringSuite != nullptr;
  code_ = EnsureStringSuites(basic);
  boundHere_ = !bound && code_ == kNoErr;
}

MessageStringSuites::~MessageStringSuites() {
  // The flag is read at the end of the message, so suites bound here stay bound if the run began
  // in the meantime.
  if (boundHere_ && !StringSuitesBoundForRun())
    TheStringSuiteBinder().Release(basic_, &gSPBlocksSuite, &gUnicodeStringSuite);
}

}  // namespace pexa
