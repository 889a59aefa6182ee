#include "core/versioned_calls/path_calls.h"

#include <cstddef>

#include "core/versioned_calls/suite_function.h"

namespace pexa {
namespace {

// Positions of the version-12 Path and version-13 Path Style layouts, which the newer versions
// keep except where a call below says otherwise.
#define PEXA_POSITION(Suite, member) (offsetof(Suite, member) / sizeof(SPSuiteFn))
constexpr size_t kSetSegmentCount = PEXA_POSITION(AIPathSuite, SetPathSegmentCount);
constexpr size_t kGetSegments = PEXA_POSITION(AIPathSuite, GetPathSegments);
constexpr size_t kSetSegments = PEXA_POSITION(AIPathSuite, SetPathSegments);
constexpr size_t kGetClosed = PEXA_POSITION(AIPathSuite, GetPathClosed);
constexpr size_t kSetClosed = PEXA_POSITION(AIPathSuite, SetPathClosed);
constexpr size_t kGetGuide = PEXA_POSITION(AIPathSuite, GetPathGuide);
constexpr size_t kGetSegmentSelected = PEXA_POSITION(AIPathSuite, GetPathSegmentSelected);
constexpr size_t kGetPathStyle = PEXA_POSITION(AIPathStyleSuite, GetPathStyle);
constexpr size_t kSetPathStyle = PEXA_POSITION(AIPathStyleSuite, SetPathStyle);
constexpr size_t kGetCurrentPathStyle = PEXA_POSITION(AIPathStyleSuite, GetCurrentPathStyle);
#undef PEXA_POSITION

}  // namespace

ASErr SetPathSegmentCount(const PathSuiteRef& paths, AIArtHandle path, uint16_t count) {
  return SuiteFunction<AIPathSetSegmentCountFn>(paths.Table(), kSetSegmentCount)(path, count);
}

ASErr GetPathSegments(const PathSuiteRef& paths, AIArtHandle path, uint16_t first, uint16_t count,
                      AIPathSegment* segments) {
  return SuiteFunction<AIPathGetSegmentsFn>(paths.Table(), kGetSegments)(path, first, count, segments);
}

ASErr SetPathSegments(const PathSuiteRef& paths, AIArtHandle path, uint16_t first, uint16_t count,
                      const AIPathSegment* segments) {
  return SuiteFunction<AIPathSetSegmentsFn>(paths.Table(), kSetSegments)(path, first, count, segments);
}

ASErr GetPathClosed(const PathSuiteRef& paths, AIArtHandle path, ASBoolean* closed) {
  return SuiteFunction<AIPathGetFlagFn>(paths.Table(), kGetClosed)(path, closed);
}

ASErr SetPathClosed(const PathSuiteRef& paths, AIArtHandle path, ASBoolean closed) {
  return SuiteFunction<AIPathSetClosedFn>(paths.Table(), kSetClosed)(path, closed);
}

ASErr GetPathGuide(const PathSuiteRef& paths, AIArtHandle path, ASBoolean* guide) {
  return SuiteFunction<AIPathGetFlagFn>(paths.Table(), kGetGuide)(path, guide);
}

ASErr GetPathSegmentSelected(const PathSuiteRef& paths, AIArtHandle path, uint16_t index, uint16_t* selection) {
  return SuiteFunction<AIPathGetSegmentSelectedFn>(paths.Table(), kGetSegmentSelected)(path, index, selection);
}

ASErr SetPathSegmentSelected(const PathSuiteRef& paths, AIArtHandle path, uint16_t index, uint16_t selection) {
  const size_t position =
      paths.Version() == 12 ? kAIPathSetSegmentSelectedPosition12 : kAIPathSetSegmentSelectedPosition13;
  return SuiteFunction<AIPathSetSegmentSelectedFn>(paths.Table(), position)(path, index, selection);
}

ASErr GetPathStyle(const PathStyleSuiteRef& styles, AIArtHandle art, AIPathStyle* style, ASBoolean* first,
                   ASBoolean* second) {
  return SuiteFunction<AIPathStyleGetPathStyleFn>(styles.Table(), kGetPathStyle)(art, style, first, second);
}

ASErr SetPathStyle(const PathStyleSuiteRef& styles, AIArtHandle art, const AIPathStyle* style, int32_t first,
                   int32_t second) {
  return SuiteFunction<AIPathStyleSetPathStyleFn>(styles.Table(), kSetPathStyle)(art, style, first, second);
}

ASErr GetCurrentPathStyle(const PathStyleSuiteRef& styles, AIPathStyle* style, AIPathStyleMap* map, ASBoolean* first,
                          ASBoolean* second) {
  return SuiteFunction<AIPathStyleGetCurrentFn>(styles.Table(), kGetCurrentPathStyle)(style, map, first, second);
}

}  // namespace pexa
