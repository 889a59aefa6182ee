// The running totals of one source snapshot, shared by its items and by every opacity mask met
// inside them, and the limits they are held to while the fingerprints grow.
//
// Each check throws its user-visible text when its limit is passed.
#pragma once
#include <cstddef>
#include <string>

namespace pexa {

// Text characters per snapshot, opacity masks included.
inline constexpr size_t kMaxSnapshotTextCharacters = 200000;
// Item fingerprint bytes per snapshot, summed.
inline constexpr size_t kMaxSnapshotFingerprintBytes = size_t{64} << 20;

struct SnapshotCounters {
  size_t anchors = 0;
  size_t textCharacters = 0;
  size_t maskObjects = 0;
  size_t fingerprintBytes = 0;  // of the items already finished
};

// Adds a path's anchors; `message` past 200000 (the snapshot's and its masks' texts differ).
void CountSnapshotAnchors(SnapshotCounters& counters, size_t anchors, const char* message);
// Adds a frame's characters; "选区文字过多，请拆分后生成" past 200000.
void CountSnapshotText(SnapshotCounters& counters, size_t characters);
// The finished items and `pending` bytes still being built together may not pass 64 MiB, else
// "源图层快照过大，请拆分后识别". Called as fingerprints grow, so no item gets far past it.
void CheckSnapshotBytes(const SnapshotCounters& counters, size_t pending);
// The bytes an item still being built may add before CheckSnapshotBytes would fail.
[[nodiscard]] size_t SnapshotBytesLeft(const SnapshotCounters& counters, size_t pending);

}  // namespace pexa
