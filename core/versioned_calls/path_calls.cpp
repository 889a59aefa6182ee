#include "core/versioned_calls/path_calls.h"

#include "core/suites/host_call.h"

namespace pexa {
namespace {

// Path 13 keeps the version-12 layout up to position 10 and inserts a function at 11 (ai_path.h);
// Path Style 14 keeps the version-13 layout.
const AIPathSuite* Paths(const PathSuiteRef& paths) { return paths.As<AIPathSuite>(); }
const AIPathStyleSuite* Styles(const PathStyleSuiteRef& styles) { return styles.As<AIPathStyleSuite>(); }

}  // namespace

ASErr SetPathSegmentCount(const PathSuiteRef& paths, AIArtHandle path, uint16_t count) {
  return HostCall(Paths(paths), &AIPathSuite::SetPathSegmentCount, path, count);
}

ASErr GetPathSegments(const PathSuiteRef& paths, AIArtHandle path, uint16_t first, uint16_t count,
                      AIPathSegment* segments) {
  return HostCall(Paths(paths), &AIPathSuite::GetPathSegments, path, first, count, segments);
}

ASErr SetPathSegments(const PathSuiteRef& paths, AIArtHandle path, uint16_t first, uint16_t count,
                      const AIPathSegment* segments) {
  return HostCall(Paths(paths), &AIPathSuite::SetPathSegments, path, first, count, segments);
}

ASErr GetPathClosed(const PathSuiteRef& paths, AIArtHandle path, ASBoolean* closed) {
  return HostCall(Paths(paths), &AIPathSuite::GetPathClosed, path, closed);
}

ASErr SetPathClosed(const PathSuiteRef& paths, AIArtHandle path, ASBoolean closed) {
  return HostCall(Paths(paths), &AIPathSuite::SetPathClosed, path, closed);
}

ASErr GetPathGuide(const PathSuiteRef& paths, AIArtHandle path, ASBoolean* guide) {
  return HostCall(Paths(paths), &AIPathSuite::GetPathGuide, path, guide);
}

ASErr GetPathSegmentSelected(const PathSuiteRef& paths, AIArtHandle path, uint16_t index, uint16_t* selection) {
  return HostCall(Paths(paths), &AIPathSuite::GetPathSegmentSelected, path, index, selection);
}

ASErr SetPathSegmentSelected(const PathSuiteRef& paths, AIArtHandle path, uint16_t index, uint16_t selection) {
  if (paths.Version() == 12)
    return HostCall(Paths(paths), &AIPathSuite::SetPathSegmentSelected, path, index, selection);
  // Version 13 inserts a function at 11: no member names the moved position.
  return HostCallAt<AIPathSetSegmentSelectedFn>(paths.Table(), kAIPathSetSegmentSelectedPosition13, path, index,
                                                selection);
}

ASErr GetPathStyle(const PathStyleSuiteRef& styles, AIArtHandle art, AIPathStyle* style, ASBoolean* first,
                   ASBoolean* second) {
  return HostCall(Styles(styles), &AIPathStyleSuite::GetPathStyle, art, style, first, second);
}

ASErr SetPathStyle(const PathStyleSuiteRef& styles, AIArtHandle art, const AIPathStyle* style, int32_t first,
                   int32_t second) {
  return HostCall(Styles(styles), &AIPathStyleSuite::SetPathStyle, art, style, first, second);
}

ASErr GetCurrentPathStyle(const PathStyleSuiteRef& styles, AIPathStyle* style, AIPathStyleMap* map, ASBoolean* first,
                          ASBoolean* second) {
  return HostCall(Styles(styles), &AIPathStyleSuite::GetCurrentPathStyle, style, map, first, second);
}

}  // namespace pexa
