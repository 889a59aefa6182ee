// What one outline or trap generate shares: the run's suite bundle, a copy of its options, the
// document scale and the tolerance made from it, the expansion workspace, the conversion, undo
// and rendering suites, and the counters the run reports.
//
// Construction acquires the Art Converter and Undo suites and checks the functions the runs call;
// it throws the stage text or "铺底宿主接口不完整" and then holds nothing. The rendering suites
// are acquired on first use and kept until the engine goes.
#pragma once
#include <cstdint>

#include "artwork/clip/types.h"
#include "core/suites/suite_holder.h"
#include "prepress/params/underbase_params.h"
#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_art_converter.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {

class CraftSuites;

class CraftOutlineEngine {
 public:
  CraftOutlineEngine(CraftSuites* suites, const UnderbaseParams& params, double scale);
  ~CraftOutlineEngine();
  CraftOutlineEngine(const CraftOutlineEngine&) = delete;
  CraftOutlineEngine& operator=(const CraftOutlineEngine&) = delete;

  // The art set, rasterize and raster suites; acquires each only once.
  void AcquireRasterSuites();

  // The flattened polygon of one path art at ArcTolerance(), without the points at its end that
  // repeat its first. Empty below two anchors; a coordinate of 1e8 or more (or not finite)
  // throws "铺底曲线坐标超限".
  clip::PathD ReadPathPolygon(AIArtHandle path, bool closed);
  // The filled region of a path (its own fill rule), a compound path (its first member's) or a
  // group of them (united); callers pass depth 0. Throws "铺底轮廓层级过深" at depth 70 and
  // "宿主轮廓展开后仍含有非路径对象" for any other art.
  clip::PathsD ReadOutlineRegion(AIArtHandle art, int depth);
  // The region a stroke with this style paints along a path, cut into its dashes; containers
  // (compound paths, groups) child by child, united; callers pass depth 0. A width of 0 or less,
  // or a path of fewer than two points, gives an empty region. Throws "描边轮廓层级过深" at depth
  // 70, "虚线长度无效" for a dash count outside 0 to 6, the dash walk's texts (WalkDashes) and
  // the host's stage texts.
  clip::PathsD OutlineStroke(AIArtHandle art, const AIStrokeStyle& stroke, int depth);

  CraftSuites* Suites() const { return suites_; }
  const UnderbaseParams& Params() const { return params_; }
  double Scale() const { return scale_; }
  double ArcTolerance() const { return arcTolerance_; }

  const AIArtConverterSuite* ArtConverter() const {
    return static_cast<const AIArtConverterSuite*>(artConverter_.Get());
  }
  const AIUndoSuite* Undo() const { return static_cast<const AIUndoSuite*>(undo_.Get()); }
  // Null until AcquireRasterSuites.
  const AIArtSetSuite* ArtSet() const { return static_cast<const AIArtSetSuite*>(artSet_.Get()); }
  const AIRasterizeSuite* Rasterize() const { return static_cast<const AIRasterizeSuite*>(rasterize_.Get()); }
  const AIRasterSuite* Raster() const { return static_cast<const AIRasterSuite*>(raster_.Get()); }

  // The expansion workspace group; the run makes and removes it.
  AIArtHandle workspace = nullptr;
  uint64_t imagesSampled = 0;
  uint64_t skipped = 0;
  uint64_t rendered = 0;
  bool uvRasterUsed = false;
  // Set when ReadPathPolygon reads a path of more than one segment.
  bool pathRead = false;

 private:
  CraftSuites* suites_;
  UnderbaseParams params_;
  double scale_;
  double arcTolerance_;
  SuiteHolder artConverter_;
  UndoSuiteHolder undo_;
  SuiteHolder artSet_;
  RasterizeSuiteHolder rasterize_;
  SuiteHolder raster_;
};

}  // namespace pexa
