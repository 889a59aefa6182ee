// Acquisition and release of the craft bundle's suites.
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ate_application_paint.h"
#include "sdk/suites/ate_char_features.h"
#include "sdk/suites/ate_font.h"
#include "sdk/suites/ate_story.h"
#include "sdk/suites/ate_text_frame.h"
#include "sdk/suites/ate_text_range.h"

namespace pexa {
namespace {

struct SuiteStep {
  SuiteHolder* holder;
  const char* name;
  int32_t version;
  const char* stage;
};

// Acquires each in turn; the first that fails, with its code, or null when all are held.
template <size_t N>
const SuiteStep* AcquireInOrder(const SPBasicSuite* basic, const SuiteStep (&steps)[N], ASErr* code) {
  for (const SuiteStep& step : steps) {
    *code = step.holder->Acquire(basic, step.name, step.version);
    if (*code != kNoErr) return &step;
  }
  return nullptr;
}

}  // namespace

CraftSuites::CraftSuites(const SPBasicSuite* basic)
    : basic_(basic),
      textRange_(&gTextEngineSuites.textRange),
      charFeatures_(&gTextEngineSuites.charFeatures),
      applicationPaint_(&gTextEngineSuites.applicationPaint),
      font_(&gTextEngineSuites.font),
      ateTextFrame_(&gTextEngineSuites.textFrame),
      story_(&gTextEngineSuites.story) {
  const SuiteStep built[] = {
      {&art_, kAIArtSuite, 19, "获取对象接口"},
      {&path_, kAIPathSuite, 12, "获取路径接口"},
      {&pathStyle_, kAIPathStyleSuite, 13, "获取样式接口"},
      {&document_, kAIDocumentSuite, 16, "获取文档接口"},
      {&layer_, kAILayerSuite, 13, "获取图层接口"},
      {&group_, kAIGroupSuite, 5, "获取编组接口"},
      {&blendStyle_, kAIBlendStyleSuite, 5, "获取透明度接口"},
      {&mask_, kAIMaskSuite, 5, "获取蒙版接口"},
      {&artStyle_, kAIArtStyleSuite, 8, "获取外观接口"},
      {&customColor_, kAICustomColorSuite, 8, "获取专色接口"},
      {&matching_, kAIMatchingArtSuite, 7, "获取选区接口"},
      {&memory_, kAIMdMemorySuite, 3, "获取选区内存接口"},
  };
  ASErr code = kNoErr;
  if (const SuiteStep* failed = AcquireInOrder(basic, built, &code)) {
    // The destructor does not run for a bundle that was never built.
    ReleaseAll();
    ThrowIfSdkError(code, failed->stage);
  }
}

CraftSuites::~CraftSuites() { ReleaseAll(); }

void CraftSuites::ReleaseAll() {
  SuiteHolder* const lastFirst[] = {
      &story_,      &ateTextFrame_, &font_,       &applicationPaint_, &charFeatures_, &textRange_, &memory_,
      &matching_,   &gradient_,     &customColor_, &atePaint_,        &textFrame_,    &artStyle_,  &mask_,
      &blendStyle_, &group_,        &layer_,      &document_,         &pathStyle_,    &path_,      &art_,
  };
  for (SuiteHolder* holder : lastFirst) holder->Release();
}

void CraftSuites::AcquireTextSuites() {
  if (textFrame_.Get() != nullptr) return;
  const SuiteStep steps[] = {
      {&textFrame_, kAITextFrameSuite, 4, "获取文字接口"},
      {&atePaint_, kAIATEPaintSuite, 3, "获取文字颜色接口"},
      {&textRange_, kATETextRangeSuite, 1, "获取文字范围接口"},
      {&charFeatures_, kATECharFeaturesSuite, 101, "获取文字样式接口"},
      {&applicationPaint_, kATEApplicationPaintSuite, 1, "获取文字油墨接口"},
      {&font_, kATEFontSuite, 1, "获取字体接口"},
      {&ateTextFrame_, kATETextFrameSuite, 101, "获取文字变换接口"},
      {&story_, kATEStorySuite, 1, "获取文本链接口"},
  };
  ASErr code = kNoErr;
  if (const SuiteStep* failed = AcquireInOrder(basic_, steps, &code)) {
    // The set counts as held by its first member, so none may stay half-bound.
    ReleaseTextSuites();
    ThrowIfSdkError(code, failed->stage);
  }
}

void CraftSuites::ReleaseTextSuites() {
  story_.Release();
  ateTextFrame_.Release();
  font_.Release();
  applicationPaint_.Release();
  charFeatures_.Release();
  textRange_.Release();
  atePaint_.Release();
  textFrame_.Release();
}

const AIGradientSuite* CraftSuites::Gradient() {
  ThrowIfSdkError(gradient_.Acquire(basic_, kAIGradientSuite, 9), "获取渐变接口");
  return static_cast<const AIGradientSuite*>(gradient_.Get());
}

}  // namespace pexa
