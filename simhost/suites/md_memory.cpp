// "AI MdMemory Suite" 3 (sdk/suites/ai_md_memory.h) over the counted MemoryHandles.
#include "simhost/suites/memory_handles.h"

#include "simhost/suites/served.h"

namespace simhost {

AIMdMemoryHandle MemoryHandles::New(size_t size) {
  auto block = std::make_unique<Block>();
  block->bytes.assign(size == 0 ? 1 : size, 0);
  block->data = block->bytes.data();
  AIMdMemoryHandle h = &block->data;
  blocks_.emplace(h, std::move(block));
  return h;
}

bool MemoryHandles::Resize(AIMdMemoryHandle h, size_t size) {
  auto it = blocks_.find(h);
  if (it == blocks_.end()) return false;
  it->second->bytes.resize(size == 0 ? 1 : size, 0);
  it->second->data = it->second->bytes.data();
  return true;
}

size_t MemoryHandles::Size(AIMdMemoryHandle h) const {
  auto it = blocks_.find(h);
  return it == blocks_.end() ? 0 : it->second->bytes.size();
}

namespace {

constexpr char kName[] = kAIMdMemorySuite;
constexpr int32_t kVersion = kAIMdMemorySuiteVersion;

MemoryHandles& Handles() { return Host::Current().Service<MemoryHandles>(); }

ASErr NewHandle(size_t size, AIMdMemoryHandle* handle) {
  if (handle == nullptr) return kBadParameterCode;
  *handle = Handles().New(size);
  return kNoErr;
}
ASErr DisposeHandle(AIMdMemoryHandle handle) { return Handles().Dispose(handle) ? kNoErr : kBadParameterCode; }
ASErr GetSize(AIMdMemoryHandle handle, size_t* size) {
  if (!Handles().Live(handle) || size == nullptr) return kBadParameterCode;
  *size = Handles().Size(handle);
  return kNoErr;
}
ASErr ResizeHandle(AIMdMemoryHandle handle, size_t size) {
  return Handles().Resize(handle, size) ? kNoErr : kBadParameterCode;
}
ASErr LockHandle(AIMdMemoryHandle handle, void** pointer) {
  if (!Handles().Live(handle) || pointer == nullptr) return kBadParameterCode;
  *pointer = *handle;
  return kNoErr;
}
ASErr UnLockHandle(AIMdMemoryHandle handle) { return Handles().Live(handle) ? kNoErr : kBadParameterCode; }

}  // namespace

void InstallMdMemorySuite(Host& host) {
  host.Suites().Offer(kAIMdMemorySuite, kVersion,
                      ServedTable<kName, kVersion, AIMdMemorySuite>()
                          .Put<&AIMdMemorySuite::MdMemoryNewHandle, NewHandle>()
                          .Put<&AIMdMemorySuite::MdMemoryDisposeHandle, DisposeHandle>()
                          .Put<&AIMdMemorySuite::MdMemoryGetSize, GetSize>()
                          .Put<&AIMdMemorySuite::MdMemoryResizeHandle, ResizeHandle>()
                          .Put<&AIMdMemorySuite::MdMemoryLockHandle, LockHandle>()
                          .Put<&AIMdMemorySuite::MdMemoryUnLockHandle, UnLockHandle>()
                          .Take());
}

}  // namespace simhost
