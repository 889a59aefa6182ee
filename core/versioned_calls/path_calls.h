// Path and path style calls through the version-walking references. The segment count keeps
// position 0 in every version: HostCall(paths.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, ...).
#pragma once
#include <cstdint>

#include "core/suites/suite_ref.h"
#include "sdk/ai_geometry.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {

ASErr SetPathSegmentCount(const PathSuiteRef& paths, AIArtHandle path, uint16_t count);
ASErr GetPathSegments(const PathSuiteRef& paths, AIArtHandle path, uint16_t first, uint16_t count,
                      AIPathSegment* segments);
ASErr SetPathSegments(const PathSuiteRef& paths, AIArtHandle path, uint16_t first, uint16_t count,
                      const AIPathSegment* segments);
ASErr GetPathClosed(const PathSuiteRef& paths, AIArtHandle path, ASBoolean* closed);
ASErr SetPathClosed(const PathSuiteRef& paths, AIArtHandle path, ASBoolean closed);
ASErr GetPathGuide(const PathSuiteRef& paths, AIArtHandle path, ASBoolean* guide);
ASErr GetPathSegmentSelected(const PathSuiteRef& paths, AIArtHandle path, uint16_t index, uint16_t* selection);
ASErr SetPathSegmentSelected(const PathSuiteRef& paths, AIArtHandle path, uint16_t index, uint16_t selection);

ASErr GetPathStyle(const PathStyleSuiteRef& styles, AIArtHandle art, AIPathStyle* style, ASBoolean* first,
                   ASBoolean* second);
ASErr SetPathStyle(const PathStyleSuiteRef& styles, AIArtHandle art, const AIPathStyle* style, int32_t first,
                   int32_t second);
ASErr GetCurrentPathStyle(const PathStyleSuiteRef& styles, AIPathStyle* style, AIPathStyleMap* map, ASBoolean* first,
                          ASBoolean* second);

}  // namespace pexa
