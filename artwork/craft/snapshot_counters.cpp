#include "artwork/craft/snapshot_counters.h"

#include "artwork/craft/craft_limits.h"
#include "core/errors.h"

namespace pexa {

void CountSnapshotAnchors(SnapshotCounters& counters, size_t anchors, const char* message) {
  counters.anchors += anchors;
  RequireOrThrow(counters.anchors <= kMaxSnapshotAnchors, message);
}

void CountSnapshotText(SnapshotCounters& counters, size_t characters) {
  counters.textCharacters += characters;
  RequireOrThrow(counters.textCharacters <= kMaxSnapshotTextCharacters, "选区文字过多，请拆分后生成");
}

void CheckSnapshotBytes(const SnapshotCounters& counters, size_t pending) {
  RequireOrThrow(pending <= SnapshotBytesLeft(counters, 0), "源图层快照过大，请拆分后识别");
}

size_t SnapshotBytesLeft(const SnapshotCounters& counters, size_t pending) {
  const size_t used = counters.fingerprintBytes + pending;
  return used >= kMaxSnapshotFingerprintBytes ? 0 : kMaxSnapshotFingerprintBytes - used;
}

}  // namespace pexa
