// Suites that the plug-in walks by version or holds for text, whose functions come
// with later work: offered at the versions the plug-in asks for, every position answering '!IMP'.
// Each moves to a file of its own when its functions are implemented.
#include <cstdint>
#include <initializer_list>

#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_hit_test.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {
namespace {
// Large enough for every position the plug-in names in these suites.
constexpr size_t kPendingTableSize = 64;

void OfferPending(Host& host, const char* name, std::initializer_list<int32_t> versions) {
  for (int32_t v : versions) host.Suites().Offer(name, v, std::vector<SPSuiteFn>(kPendingTableSize, Unimplemented()));
}
}  // namespace

void InstallPendingSuites(Host& host) {
  OfferPending(host, kAIAnnotatorSuite, {kAIAnnotatorSuiteVersion});
  OfferPending(host, kAIHitTestSuite, {kAIHitTestSuiteVersion});
}

}  // namespace simhost
