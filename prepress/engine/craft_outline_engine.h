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
struct CoverageSample;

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

  // Renders one object, as it shows, into a new ARGB raster inside the workspace at "dpi" x scale
  // with smooth edges, over its visible bounds grown by two pixels and the outward offset; the
  // art set is given back on every path and rendered counts the raster. Throws
  // "铺底采样范围过大，请降低精度或分批选择" above 64,000,000 estimated pixels (before anything is
  // rendered), "铺底渲染结果归属无效" unless a new raster came back inside the workspace, and the
  // host's stage texts.
  AIArtHandle RasterizeCoverage(AIArtHandle art);
  // Renders the object and reads the raster into its coverage and opaque grids, then deletes it.
  // Coverage is the alpha, weighted by the ink above the tolerance when `inkWeighted`, or by the
  // ink itself for graded appearance tone; graded (and UV) keep the amount, else any coverage
  // counts full. Opaque is alpha from 254 on, except, for the white craft, where there is
  // coverage. Throws what RasterizeCoverage throws, "宿主未返回透明 RGB 覆盖", "铺底采样尺寸超限"
  // and the host's stage texts; after the rendering a failure leaves the raster in the workspace.
  CoverageSample SampleCoverage(AIArtHandle art, bool inkWeighted, bool graded);
  // Replaces every visible image within `art` (callers pass the working copies' root for both,
  // and depth 0) by its rendering with the white background made transparent, in the image's
  // place; an image without background stays and its rendering goes. Throws
  // "图片白底工作副本归属无效", "图片白底缺少副本定位接口", "图片白底像素格式无效",
  // "图片白底写入校验失败", "去白底图片未留在原副本层级", what RasterizeCoverage and
  // BuildWhiteBackgroundMask throw, and the host's stage texts.
  void RemoveImageWhiteBackgrounds(AIArtHandle art, AIArtHandle root, int depth);

  // The closed outlines of a sample in artwork coordinates, through its art bounds: the opaque
  // grid for a knockout, else the coverage, traced where it passes half coverage, or any
  // coverage for the tone and a bleed width, or UV's opacity threshold; plain for the white
  // craft (then tidied) and UV, else refined and simplified at 0.12 pixel. Throws what
  // TraceCoverageContours and TidyWhiteOutline throw.
  clip::PathsD CoverageOutlines(const CoverageSample& sample, bool knockout);
  // Gives the written outline art an opacity mask of one grey raster holding the sample's
  // coverage, placed by its raster matrix: linked, clipping, enabled, not inverted, each read
  // back, the pixels written in bands and read back. Throws "墨量蒙版接口不完整",
  // "墨量像素尺寸无效", "铺底墨量蒙版为空", "铺底墨量蒙版缺少容器", "铺底墨量写入校验失败",
  // "铺底墨量蒙版未正确启用" and the host's stage texts; a failure leaves the mask as far as it got.
  void ApplyInkAmountMask(AIArtHandle outlineArt, const CoverageSample& sample);

  CraftSuites* Suites() const { return suites_; }
  const UnderbaseParams& Params() const { return params_; }
  double Scale() const { return scale_; }
  double ArcTolerance() const { return arcTolerance_; }
  // Flattens curves at least this finely from now on (trapping reads outlines at 0.001 mm).
  void LowerArcTolerance(double tolerance) {
    if (tolerance < arcTolerance_) arcTolerance_ = tolerance;
  }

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
