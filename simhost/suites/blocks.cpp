/*
 * Hands out heap blocks and records each in the host's Blocks store, so that freeing or resizing a
 * pointer that isn't live is refused; blocks still live when the store is destroyed are freed
 * then.
 */
#include "simhost/suites/blocks.h"

#include <cstdlib>

#include "sdk/suites/sp_blocks.h"
#include "simhost/host.h"

namespace simhost {

Blocks::~Blocks() {
  for (auto& [p, size] : live) std::free(p);
}

namespace {
Blocks& Store() { return Host::Current().Service<Blocks>(); }

ASErr AllocateBlock(size_t size, const char*, void** block) {
  if (!block) return kBadParameterCode;
  *block = std::malloc(size ? size : 1);
  if (!*block) return kOutOfMemoryCode;
  Store().live[*block] = size;
  ++Store().allocated;
  return kNoErr;
}

ASErr FreeBlock(void* block) {
  auto it = Store().live.find(block);
  if (it == Store().live.end()) return kBadParameterCode;
  std::free(block);
  Store().live.erase(it);
  ++Store().freed;
  return kNoErr;
}

ASErr ReallocateBlock(void* block, size_t newSize, const char* name, void** newBlock) {
  if (!newBlock) return kBadParameterCode;
  if (block == nullptr) return AllocateBlock(newSize, name, newBlock);
  auto it = Store().live.find(block);
  if (it == Store().live.end()) return kBadParameterCode;
  void* p = std::realloc(block, newSize ? newSize : 1);
  if (!p) return kOutOfMemoryCode;
  // Erased before the new entry is added, since realloc may return the same address. When realloc
  // fails, the old block stays valid and listed.
  Store().live.erase(it);
  Store().live[p] = newSize;
  *newBlock = p;
  return kNoErr;
}
}  // namespace

void InstallBlocksSuite(Host& host) {
  host.Suites().OfferStruct(kSPBlocksSuite, kSPBlocksSuiteVersion,
                            SPBlocksSuite{AllocateBlock, FreeBlock, ReallocateBlock});
}

}  // namespace simhost
