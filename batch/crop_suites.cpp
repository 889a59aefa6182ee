/*
 * Fills the request's suite holders from one table that pairs each holder with a suite name, a
 * version and the text thrown if it cannot be had. The table follows the member order of
 * CropSuites, and a new suite needs a row here as well as a member and accessor there.
 */
#include "batch/crop_suites.h"

#include "core/errors.h"

namespace pexa {

void CropSuites::Acquire() {
  struct Step {
    SuiteHolder* holder;
    const char* name;
    int32_t version;
    const char* stage;
  };
  const Step steps[] = {
      {&art, kAIArtSuite, kAIArtSuiteVersion19, "读取对象接口失败"},
      {&group, kAIGroupSuite, kAIGroupSuiteVersion, "读取编组接口失败"},
      {&layer, kAILayerSuite, kAILayerSuiteVersion, "读取图层接口失败"},
      {&matching, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, "读取选区接口失败"},
      {&memory, kAIMdMemorySuite, kAIMdMemorySuiteVersion, "读取内存接口失败"},
      {&raster, kAIRasterSuite, kAIRasterSuiteVersion, "读取像素接口失败"},
      {&placed, kAIPlacedSuite, kAIPlacedSuiteVersion9, "读取链接图片接口失败"},
      {&mask, kAIMaskSuite, kAIMaskSuiteVersion, "读取蒙版接口失败"},
      {&artStyle, kAIArtStyleSuite, kAIArtStyleSuiteVersion, "读取外观接口失败"},
      {&undo, kAIUndoSuite, kAIUndoSuiteVersion8, "读取撤销接口失败"},
      {&pathStyle, kAIPathStyleSuite, kAIPathStyleSuiteVersion13, "读取路径外观接口失败"},
      {&blendStyle, kAIBlendStyleSuite, kAIBlendStyleSuiteVersion, "读取透明度接口失败"},
      {&artSet, kAIArtSetSuite, kAIArtSetSuiteVersion, "读取栅格化对象接口失败"},
      {&rasterize, kAIRasterizeSuite, kAIRasterizeSuiteVersion11, "读取栅格化接口失败"},
  };
  // The first failure throws, so the holders after it stay empty.
  for (const Step& s : steps) ThrowIfSdkError(s.holder->Acquire(basic, s.name, s.version), s.stage);
}

}  // namespace pexa
