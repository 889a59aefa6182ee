// The images of one Raster Levels request: the suites it holds, the tagged embedded RGB images it
// names by token, each checked for editability, embedding, appearance, format and size before
// anything is read or written. Every check throws its own message.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_holder.h"
#include "core/suites/suite_ref.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_file_path.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_tag.h"

namespace pexa {

// Acquired from Art to MdMemory, then the File Path suite; given back from MdMemory to Art, then
// the File Path suite (it is declared first so that it goes last).
struct RasterLevelsSuites {
  explicit RasterLevelsSuites(const SPBasicSuite* basic);
  RasterLevelsSuites(const RasterLevelsSuites&) = delete;
  RasterLevelsSuites& operator=(const RasterLevelsSuites&) = delete;

  const AIArtSuite* Art() const { return art.art; }
  const AIRasterSuite* Raster() const { return raster.As<AIRasterSuite>(); }
  const AITagSuite* Tag() const { return tag.As<AITagSuite>(); }
  const AILayerSuite* Layer() const { return layer.As<AILayerSuite>(); }
  const AIArtStyleSuite* ArtStyle() const { return artStyle.As<AIArtStyleSuite>(); }
  const AIMatchingArtSuite* Matching() const { return matching.As<AIMatchingArtSuite>(); }
  const AIMdMemorySuite* Memory() const { return memory.As<AIMdMemorySuite>(); }
  const AIFilePathSuite* FilePath() const { return filePath.As<AIFilePathSuite>(); }

  const SPBasicSuite* basic;
  SuiteHolder filePath;
  ArtSuiteRef art;
  ScopedSuite raster;
  ScopedSuite tag;
  ScopedSuite layer;
  ScopedSuite artStyle;
  ScopedSuite matching;
  ScopedSuite memory;
};

struct RasterLevelsTarget {
  RasterLevelsTarget() { record.colorSpace = record.originalColorSpace = kInvalidColorSpace; }

  // max(1, min(128, 4 MiB / row bytes)) rows a band.
  int32_t BandRows() const;

  std::string token;
  AIArtHandle art = nullptr;
  AIRasterRecord record{};
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 0;
  std::vector<uint8_t> saved;
  bool written = false;
};

inline constexpr size_t kMaxRasterLevelsItems = 100;

// "targetTag" and "items" read, the tagged images found and checked, in item order.
std::vector<RasterLevelsTarget> ResolveRasterTargets(const RasterLevelsSuites& suites, const JsonValue& request);

// The hidden and locked walks over the image, its containers and its layers.
void RequireRasterEditable(const RasterLevelsSuites& suites, AIArtHandle art);

}  // namespace pexa
