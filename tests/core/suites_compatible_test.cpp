/*
 * Checks the fallback used when the host lacks the requested version of a suite: other versions
 * are tried in a fixed order, and function pointers from the one found are copied into a caller's
 * array laid out as the requested version. The host's slots are filled with distinct functions, so
 * comparing pointers reveals which host position fed each adapter position. One test runs a table
 * of expected mappings, others cover the unadapted case, the answers that end the walk and the
 * refused arguments, and the last goes through holders and scoped suites.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/suites/compatible_suite.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "simhost/suites/slots.h"
#include "tests/support/suite_host_test.h"

namespace {
using pexa_test::Lines;

// Distinct functions, one per host slot, so that every copied pointer shows where it came from.
template <size_t I>
ASErr Distinct() {
  // The differing results let a call be traced as well as a pointer. They also keep the bodies
  // from being identical, which matters because some linkers fold identical functions into one
  // address.
  return static_cast<ASErr>(I + 1);
}
template <size_t... I>
std::array<SPSuiteFn, sizeof...(I)> MakeDistinct(std::index_sequence<I...>) {
  // The pack expands in index order, so kDistinct[p] is Distinct<p> and answers p + 1 when called.
  return {simhost::SlotOf(&Distinct<I>)...};
}
// The count must cover the largest table passed to OfferOnly, which asserts that the size fits
// before it indexes this array.
const auto kDistinct = MakeDistinct(std::make_index_sequence<128>());
// A typed member's pointer as the slot it fills, to compare it with the distinct functions.
template <class Fn>
SPSuiteFn SlotOf(Fn member) {
  // The cast compiles only if both types have the same size and are trivially copyable, so a
  // member that is not slot-sized is rejected at build time.
  return std::bit_cast<SPSuiteFn>(member);
}

class CompatibleSuitesTest : public pexa_test::SuiteHostTest {
 protected:
  // Only `version` of the suite is left, every slot of it a distinct function.
  void OfferOnly(const char* name, int32_t version) {
    // Order matters: all versions are marked missing first, then the mark is lifted from one by
    // passing false. Reversed, the wanted version would be hidden too.
    host().Suites().SetMissingAll(name);
    host().Suites().SetMissing(name, version, false);
    size_t size = host().Suites().TableSize(name, version);
    // A fatal assertion returns from this helper only; the test that called it carries on.
    ASSERT_GT(size, 0u) << name << " v" << version << " is not offered";
    ASSERT_LE(size, kDistinct.size());
    for (size_t p = 0; p < size; ++p) host().Suites().SetSlot(name, version, p, kDistinct[p]);
  }
};

// An adapter position named in neither list is expected to be null.
struct Moves {
  std::vector<size_t> same;                      // adapter p <- host p
  std::vector<std::pair<size_t, size_t>> moved;  // adapter p <- host q
};

// Both ends are included, so Range(0, 14) yields 15 positions; a first greater than last yields
// none.
std::vector<size_t> Range(size_t first, size_t last) {
  std::vector<size_t> out;
  for (size_t p = first; p <= last; ++p) out.push_back(p);
  return out;
}

// The variant only labels the trace output and takes no part in the acquisition. The walked list
// ends with the found version, which is the one the host answers with 0.
struct MappingCase {
  const pexa::CompatibleSuite* kind;
  const char* variant;
  int32_t found;
  Moves moves;
  std::vector<int32_t> walked;  // versions asked for after the requested one
};

// Positions left out, such as 15, 16 and 18, must come out null. This list and the one below have
// to stay above kMappingCases, because objects at namespace scope in one file are initialized in
// order of definition and that table copies both.
const std::vector<size_t> kArtPositions = [] {
  std::vector<size_t> p = Range(0, 14);
  for (size_t q : {17, 19, 20, 30, 32, 33, 35, 36, 37, 41, 42, 50, 51, 52, 70}) p.push_back(q);
  return p;
}();
// The shift grows along the table: adapter position 4 takes host position 5, one further on, while
// 48 takes 50, two further on.
const std::vector<std::pair<size_t, size_t>> kDocumentMoved = {{4, 5},   {12, 13}, {13, 14}, {18, 19}, {19, 20},
                                                               {36, 37}, {48, 50}, {49, 51}, {50, 52}, {51, 53}};

// A kind appears with several found versions because the mapping can depend on the version: Undo
// position 1 comes from host position 4 in v12, from 3 in v10 and from 1 in v9. Walks need not be
// contiguous either; Undo goes 12, 10, 9 without asking for 11.
const std::vector<MappingCase> kMappingCases = {
    {&pexa::kArtStyleParserCompatible,
     "",
     9,
     {{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 21, 30, 72, 74}, {}},
     {9}},
    {&pexa::kArtCompatible, "", 21, {kArtPositions, {}}, {21}},
    {&pexa::kArtCompatible, "", 20, {kArtPositions, {}}, {21, 20}},
    {&pexa::kArtboardCompatible, "", 9, {Range(0, 24), {}}, {9}},
    {&pexa::kArtboardCompatible, "", 4, {Range(0, 24), {}}, {9, 8, 6, 5, 4}},
    {&pexa::kDictionaryCompatible, "", 10, {{}, {{2, 3}, {4, 5}, {7, 8}, {9, 10}, {10, 11}, {33, 34}, {34, 35}}}, {10}},
    {&pexa::kDictionaryCompatible, "", 9, {{2, 4, 7, 9, 10, 33, 34}, {}}, {10, 9}},
    {&pexa::kDocumentCompatible, "general", 21, {{}, kDocumentMoved}, {21}},
    {&pexa::kDocumentCompatible, "general", 19, {{}, kDocumentMoved}, {21, 20, 19}},
    {&pexa::kCraftDocumentCompatible,
     "craft",
     20,
     {{0},
      [] {
        // Works on a copy, so the extra move, 29 from 30, does not reach the general document
        // rows.
        auto m = kDocumentMoved;
        m.push_back({29, 30});
        return m;
      }()},
     {21, 20}},
    {&pexa::kDocumentViewCompatible, "", 16, {{0}, {{3, 4}, {5, 7}, {8, 10}}}, {16}},
    {&pexa::kDocumentViewCompatible, "", 14, {{0}, {{3, 4}, {5, 7}, {8, 10}}}, {16, 15, 14}},
    {&pexa::kGradientCompatible, "", 11, {{9, 10}, {}}, {11}},
    {&pexa::kPathStyleCompatible, "", 14, {{1, 6, 17, 23, 24}, {}}, {14}},
    {&pexa::kPathCompatible, "general", 13, {{0, 1, 2, 3, 6, 7, 8}, {}}, {13}},
    {&pexa::kCraftPathCompatible, "craft", 13, {{0, 1, 2, 3, 6, 7, 8, 9, 10}, {{11, 12}, {14, 16}}}, {13}},
    {&pexa::kPlacedCompatible, "", 10, {{8, 20}, {}}, {11, 10}},
    {&pexa::kRasterizeCompatible, "", 12, {{0, 1}, {}}, {12}},
    {&pexa::kUndoCompatible, "", 12, {{0}, {{1, 4}}}, {12}},
    {&pexa::kUndoCompatible, "", 10, {{0}, {{1, 3}}}, {12, 10}},
    {&pexa::kUndoCompatible, "", 9, {{0, 1}, {}}, {12, 10, 9}},
};

TEST_F(CompatibleSuitesTest, AdapterTakesEachListedPositionFromItsSourceAndLeavesTheRestNull) {
  for (const MappingCase& c : kMappingCases) {
    const pexa::CompatibleSuite& kind = *c.kind;
    SCOPED_TRACE(std::string(kind.name) + " " + c.variant + " found v" + std::to_string(c.found));
    FreshHost();
    OfferOnly(kind.name, c.found);

    // Prefilled with a function that no row expects, so a position the adaptation fails to clear
    // shows up as kDistinct[127] instead of passing as null.
    std::vector<SPSuiteFn> adapter(kind.positions, kDistinct[127]);
    const void* table = nullptr;
    int32_t obtained = -1;
    ASSERT_EQ(pexa::AcquireCompatibleSuite(basic(), kind.name, kind.requested, kind, &table, &obtained, adapter.data()),
              kNoErr);
    EXPECT_EQ(table, adapter.data());
    EXPECT_EQ(obtained, c.found);

    std::map<size_t, size_t> source;
    for (size_t p : c.moves.same) source[p] = p;
    for (auto [p, q] : c.moves.moved) source[p] = q;
    // For Undo found as v12 the map is 0 to 0 and 1 to 4, so adapter[0] must be kDistinct[0],
    // adapter[1] must be kDistinct[4], and any further position must be null.
    for (size_t p = 0; p < kind.positions; ++p) {
      auto it = source.find(p);
      SPSuiteFn expected = it == source.end() ? nullptr : kDistinct[it->second];
      EXPECT_EQ(adapter[p], expected) << "position " << p;
    }

    std::string requested = std::string(kind.name) + " v" + std::to_string(kind.requested);
    // A successful fallback leaves two log lines, the refused exact request and the version
    // substituted for it. The single steps of the walk are visible only in requests().
    EXPECT_EQ(Lines(Log()),
              (std::vector<std::string>{"acquire suite: " + requested + " error=1394689636",
                                        "compatible suite: " + std::string(kind.name) + " v" +
                                            std::to_string(kind.requested) + " -> v" + std::to_string(c.found)}));
    std::vector<std::string> expectedRequests = {"acquire " + requested + " -> 1394689636"};
    for (int32_t v : c.walked)
      expectedRequests.push_back("acquire " + std::string(kind.name) + " v" + std::to_string(v) + " -> " +
                                 (v == c.found ? "0" : "1394689636"));
    EXPECT_EQ(requests(), expectedRequests);

    // The release has to name the obtained version: that is the one the host gave out, while the
    // requested one was never acquired.
    pexa::ReleaseSuite(basic(), kind.name, obtained, &table);
    EXPECT_EQ(requests().back(), "release " + std::string(kind.name) + " v" + std::to_string(c.found));
  }
}

TEST_F(CompatibleSuitesTest, TheRequestedVersionIsHandedOutUnadapted) {
  ASSERT_EQ(host().Suites().Offers(kAIUndoSuite, 8), true);
  // The array is filled with a marker, so writing to any position, even with null, breaks the
  // comparison below.
  std::vector<SPSuiteFn> adapter(pexa::kUndoCompatible.positions, kDistinct[5]);
  const void* table = nullptr;
  int32_t obtained = 0;
  ASSERT_EQ(
      pexa::AcquireCompatibleSuite(basic(), kAIUndoSuite, 8, pexa::kUndoCompatible, &table, &obtained, adapter.data()),
      kNoErr);
  // An exact match yields the host's own table, so callers must use the pointer returned in table
  // and not assume that their adapter was filled.
  EXPECT_NE(table, adapter.data());
  EXPECT_EQ(obtained, 8);
  EXPECT_EQ(adapter, std::vector<SPSuiteFn>(adapter.size(), kDistinct[5]));
  EXPECT_EQ(Log(), "");
  pexa::ReleaseSuite(basic(), kAIUndoSuite, 8, &table);
}

TEST_F(CompatibleSuitesTest, TheWalkStopsAtTheFirstAnswerButSuiteNotFound) {
  struct Case {
    const char* what;
    const pexa::CompatibleSuite* kind;
    void (*configure)(simhost::SuiteRegistry&);
    ASErr code;
    std::vector<std::string> requests;
  };
  // Not found is the one answer that moves the walk on. The last row shows that this applies to
  // the requested version too: its -108 is returned at once and v13 is not asked for.
  const std::vector<Case> cases = {
      {"a fallback answering another error",
       &pexa::kArtCompatible,
       [](simhost::SuiteRegistry& r) {
         r.SetMissing(kAIArtSuite, 19);
         r.SetFailure(kAIArtSuite, 21, -108);
       },
       -108,
       {"acquire AI Art Suite v19 -> 1394689636", "acquire AI Art Suite v21 -> -108"}},
      {"a fallback answering 0 with a null table",
       &pexa::kArtCompatible,
       [](simhost::SuiteRegistry& r) {
         r.SetMissing(kAIArtSuite, 19);
         r.SetNullTable(kAIArtSuite, 21);
       },
       kBadParameterCode,
       {"acquire AI Art Suite v19 -> 1394689636", "acquire AI Art Suite v21 -> 0", "release AI Art Suite v21"}},
      {"a fallback missing a listed position",
       &pexa::kUndoCompatible,
       [](simhost::SuiteRegistry& r) {
         r.SetMissing(kAIUndoSuite, 8);
         // Host position 4 of v12 is the source of adapter position 1, so leaving it empty makes
         // the adaptation incomplete. The table has already been acquired at that point, hence the
         // release in the expected requests.
         r.SetSlot(kAIUndoSuite, 12, 4, nullptr);
       },
       kBadParameterCode,
       {"acquire AI Undo Suite v8 -> 1394689636", "acquire AI Undo Suite v12 -> 0", "release AI Undo Suite v12"}},
      {"no listed version at all",
       &pexa::kPathCompatible,
       [](simhost::SuiteRegistry& r) { r.SetMissingAll(kAIPathSuite); },
       kSuiteNotFoundCode,
       {"acquire AI Path Suite v12 -> 1394689636", "acquire AI Path Suite v13 -> 1394689636"}},
      {"the requested version failing otherwise",
       &pexa::kPathCompatible,
       [](simhost::SuiteRegistry& r) { r.SetFailure(kAIPathSuite, 12, -108); },
       -108,
       {"acquire AI Path Suite v12 -> -108"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    c.configure(host().Suites());
    std::vector<SPSuiteFn> adapter(c.kind->positions);
    // Starting from a non-null pointer and -1 shows that a failure actively resets both outputs to
    // null and 0.
    const void* table = &c;
    int32_t obtained = -1;
    EXPECT_EQ(pexa::AcquireCompatibleSuite(basic(), c.kind->name, c.kind->requested, *c.kind, &table, &obtained,
                                           adapter.data()),
              c.code);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(obtained, 0);
    EXPECT_EQ(requests(), c.requests);
    // Only the refused exact request is logged; the walk is not.
    EXPECT_EQ(Lines(Log()).size(), 1u);
  }
}

TEST_F(CompatibleSuitesTest, AnEntryRefusesAnotherSuiteWithoutAskingTheHost) {
  std::vector<SPSuiteFn> adapter(pexa::kArtCompatible.positions);
  const void* table = nullptr;
  int32_t obtained = 0;
  // The suite name must match the kind, since the positions listed for Art mean nothing in a Path
  // table.
  EXPECT_EQ(
      pexa::AcquireCompatibleSuite(basic(), kAIPathSuite, 19, pexa::kArtCompatible, &table, &obtained, adapter.data()),
      kBadParameterCode);
  EXPECT_EQ(pexa::AcquireCompatibleSuite(basic(), nullptr, 19, pexa::kArtCompatible, &table, &obtained, adapter.data()),
            kBadParameterCode);
  EXPECT_EQ(
      pexa::AcquireCompatibleSuite(nullptr, kAIArtSuite, 19, pexa::kArtCompatible, &table, &obtained, adapter.data()),
      kBadParameterCode);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(CompatibleSuitesTest, HoldersAndScopedSuitesPresentTheRequestedLayoutAndReleaseTheVersionFound) {
  OfferOnly(kAIArtSuite, 21);
  {
    pexa::ArtSuiteHolder holder;
    ASSERT_EQ(pexa::AcquireHeldSuite(basic(), kAIArtSuite, 19, &holder), kNoErr);
    EXPECT_EQ(holder.ObtainedVersion(), 21);
    EXPECT_EQ(holder.RequestedVersion(), 19);
    auto* art = static_cast<const AIArtSuite*>(holder.Get());
    EXPECT_EQ(SlotOf(art->GetArtBounds), kDistinct[13]);
    EXPECT_EQ(SlotOf(art->GetContentTimeStamp), kDistinct[70]);
    EXPECT_EQ(art->reserved15_16[0], nullptr);
    // Identical arguments again: no second request.
    EXPECT_EQ(holder.Acquire(basic(), kAIArtSuite, 19), kNoErr);
    EXPECT_EQ(host().Suites().Acquisitions(kAIArtSuite, 21), 1);
    // The caller names the requested version 19, yet the host must see a release of 21, so the
    // holder has to remember what it really obtained.
    pexa::ReleaseHeldSuite(basic(), kAIArtSuite, 19, &holder);
    EXPECT_EQ(requests().back(), "release AI Art Suite v21");
    EXPECT_EQ(holder.Get(), nullptr);
  }
  {
    pexa::ScopedArtSuite scoped(basic(), kAIArtSuite, 19);
    EXPECT_EQ(scoped.ObtainedVersion(), 21);
    EXPECT_EQ(SlotOf(scoped.As<AIArtSuite>()->DuplicateArt), kDistinct[3]);
  }
  EXPECT_EQ(requests().back(), "release AI Art Suite v21");

  // An adapted scoped suite of the Undo kind calls the moved position.
  OfferOnly(kAIUndoSuite, 10);
  pexa::ScopedUndoSuite undo(basic(), kAIUndoSuite, 8);
  // In v10 the function sits at host position 3, while the requested v8 layout has it at position
  // 1.
  EXPECT_EQ(SlotOf(undo.As<AIUndoSuite>()->UndoTransaction), kDistinct[3]);
  // Distinct<3> answers 3 + 1, so 4 proves that the call itself lands in the moved function.
  EXPECT_EQ(pexa::HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::UndoTransaction), 4);
}

}  // namespace
