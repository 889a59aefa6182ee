// The records a craft keeps of its source artwork: one item per object with what the craft needs
// to rebuild or compare it, and the fingerprint bytes that decide whether two looks agree.
//
// Plain records; nothing here can fail.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "sdk/ai_art_types.h"
#include "sdk/ai_messages.h"

namespace pexa {

// A colour reduced to what the crafts compare.
struct PaintColor {
  int32_t kind = 0;  // 0 none, 1 CMYK, 2 RGB, 3 gray, 5 spot, 6 pattern, 7 gradient, 8 other
  double comps[4] = {0, 0, 0, 0};
  double tintPercent = 100.0;
  bool flag = false;      // bit 0x2 of a custom colour's flag word
  int32_t spotModel = 0;  // spot colours: 1 CMYK, 2 RGB, 4 Lab (0 unset)

  bool HasPaint() const { return kind != 0; }
};

struct PathRecord {
  bool closed = false;
  bool evenOdd = false;
  std::vector<HostPathSegment> segments;
};

// One character of a text frame.
struct TextRun {
  bool fillVisible = false;
  bool strokeVisible = false;
};

// What an ArtSnapshotItem records.
enum ItemKind : int32_t { kLayerKind = 0, kGroupKind, kPathKind, kCompoundKind, kTextKind, kOtherKind };

struct ArtSnapshotItem {
  int32_t kind = kOtherKind;  // an ItemKind
  int32_t parentIndex = -1;
  AIArtHandle art = nullptr;
  std::vector<int32_t> childIndices;
  HostRect bounds{0, 0, 0, 0};
  bool marked = false;
  bool hasGuide = false;
  bool isClipPath = false;
  bool clippedGroup = false;
  double documentScale = 1.0;
  double pathArea = 0.0;
  double strokeWidth = 0.0;
  double fontSize = 0.0;
  double dashOffset = 0.0;
  double miterLimit = 4.0;
  int32_t cap = 0;
  int32_t join = 0;
  PaintColor fill;
  PaintColor stroke;
  std::vector<double> dashArray;
  std::vector<PathRecord> paths;
  std::vector<TextRun> textRuns;
  std::string fingerprint;
  std::string textFingerprint;

  // Layers and groups: the walk lists their children.
  bool IsContainer() const { return kind == kLayerKind || kind == kGroupKind; }
};

// One layer of the document's layer tree.
struct LayerRecord {
  AILayerHandle layer = nullptr;
  std::string name;
  std::string path;  // enclosing layers' names and this one's, joined by " / "
  bool excluded = false;
  bool isCurrent = false;
};

struct ArtSnapshot {
  std::vector<ArtSnapshotItem> items;
  std::vector<int32_t> rootIndices;
  std::string contextFingerprint;
  double documentScale = 1.0;
};

// Two snapshots agree when their context fingerprints, item counts, root lists, and every item's
// fingerprint and child list do; the item fingerprints carry everything else.
bool SameSnapshotFingerprints(const ArtSnapshot& a, const ArtSnapshot& b);

}  // namespace pexa
