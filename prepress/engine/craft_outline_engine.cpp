// The engine's record: its suites acquired and checked at construction, the rendering suites on
// first use, everything released in one fixed order.
#include "prepress/engine/craft_outline_engine.h"

#include <cstddef>
#include <initializer_list>

#include "artwork/craft/craft_suites.h"
#include "core/errors.h"

namespace pexa {
namespace {

// 0.003 mm in points; dividing by the document scale gives artwork units.
constexpr double kArcTolerancePoints = 0.008503937007874015;

bool Present(const void* table, size_t position) {
  return table != nullptr && static_cast<const SPSuiteFn*>(table)[position] != nullptr;
}

bool AllPresent(const void* table, std::initializer_list<size_t> positions) {
  for (size_t p : positions)
    if (!Present(table, p)) return false;
  return true;
}

}  // namespace

CraftOutlineEngine::CraftOutlineEngine(CraftSuites* suites, const UnderbaseParams& params, double scale)
    : suites_(suites), params_(params), scale_(scale), arcTolerance_(kArcTolerancePoints / scale) {
  // A throw here leaves the holders' destructors to give back what was acquired.
  const SPBasicSuite* basic = suites_->Basic();
  ThrowIfSdkError(artConverter_.Acquire(basic, kAIArtConverterSuite, kAIArtConverterSuiteVersion), "获取铺底轮廓接口");
  ThrowIfSdkError(undo_.Acquire(basic, kAIUndoSuite, kAIUndoSuiteVersion8), "获取铺底撤销接口");
  // Text to outlines and outlined copies, the undo texts, and the appearance kind and features
  // that decide whether art is sampled instead of read as vectors.
  RequireOrThrow(AllPresent(artConverter_.Get(), {0, 1}) && AllPresent(undo_.Get(), {0}) &&
                     AllPresent(suites_->ArtStyle(), {0, 2}),
                 "铺底宿主接口不完整");
}

CraftOutlineEngine::~CraftOutlineEngine() {
  raster_.Release();
  rasterize_.Release();
  artSet_.Release();
  undo_.Release();
  artConverter_.Release();
}

void CraftOutlineEngine::AcquireRasterSuites() {
  const SPBasicSuite* basic = suites_->Basic();
  ThrowIfSdkError(artSet_.Acquire(basic, kAIArtSetSuite, kAIArtSetSuiteVersion), "获取铺底渲染集合接口");
  ThrowIfSdkError(rasterize_.Acquire(basic, kAIRasterizeSuite, kAIRasterizeSuiteVersion11), "获取铺底渲染接口");
  ThrowIfSdkError(raster_.Acquire(basic, kAIRasterSuite, kAIRasterSuiteVersion), "获取铺底像素接口");
  // New, dispose and add of art sets; rasterise; record, matrix and tiles, each read and written.
  RequireOrThrow(AllPresent(artSet_.Get(), {0, 1, 12}) && AllPresent(rasterize_.Get(), {1}) &&
                     AllPresent(raster_.Get(), {0, 1, 4, 5, 8, 9}),
                 "铺底像素接口不完整");
}

}  // namespace pexa
