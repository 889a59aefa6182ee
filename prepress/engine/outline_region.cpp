// The filled region of host-expanded artwork: paths with their own fill rule, compound paths
// with their first member's, groups as the union of their children.
#include <stdexcept>
#include <utility>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/engine/outline_path_style.h"

namespace pexa {
namespace {

constexpr int kMaxOutlineDepth = 70;

clip::FillRule RuleOf(const AIPathStyle& style) {
  return style.evenodd != 0 ? clip::FillRule::EvenOdd : clip::FillRule::NonZero;
}

// The members of one compound path, wherever they sit inside it, and the fill rule its first
// member gives the whole.
struct CompoundOutline {
  explicit CompoundOutline(CraftOutlineEngine& e) : engine(e) {}

  CraftOutlineEngine& engine;
  bool first = true;
  clip::FillRule rule = clip::FillRule::NonZero;
  clip::PathsD polygons;

  void Visit(AIArtHandle art, int depth) {
    RequireOrThrow(depth < kMaxOutlineDepth, "复合铺底轮廓过深");
    CraftSuites& suites = *engine.Suites();
    int16_t type = 0;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtType, art, &type), "读取复合铺底轮廓");
    if (type != kAIPathArt) {
      for (AIArtHandle child : suites.ListChildArt(art)) Visit(child, depth + 1);
      return;
    }
    if (first) {
      rule = RuleOf(ReadOutlinePathStyle(suites, art));
      first = false;
    }
    clip::PathD polygon = engine.ReadPathPolygon(art, true);
    if (polygon.size() > 2) polygons.push_back(std::move(polygon));
  }
};

}  // namespace

clip::PathsD CraftOutlineEngine::ReadOutlineRegion(AIArtHandle art, int depth) {
  RequireOrThrow(depth < kMaxOutlineDepth, "铺底轮廓层级过深");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::GetArtType, art, &type), "读取铺底轮廓类型");
  switch (type) {
    case kAIPathArt: {
      clip::PathD polygon = ReadPathPolygon(art, true);
      if (polygon.size() < 3) return {};
      const clip::FillRule rule = RuleOf(ReadOutlinePathStyle(*suites_, art));
      return clip::Union(clip::PathsD{std::move(polygon)}, rule, kClipperPrecision);
    }
    case kAICompoundPathArt: {
      CompoundOutline compound(*this);
      compound.Visit(art, 0);
      return clip::Union(compound.polygons, compound.rule, kClipperPrecision);
    }
    case kAIGroupArt: {
      clip::PathsD region;
      for (AIArtHandle child : suites_->ListChildArt(art)) region = UnionPathSets(region, ReadOutlineRegion(child, depth + 1));
      return region;
    }
    default:
      throw std::runtime_error("宿主轮廓展开后仍含有非路径对象");
  }
}

}  // namespace pexa
