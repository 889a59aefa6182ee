// The "AI Path Suite" functions the art readers and the workflow selection call, in their
// argument forms. Each answers the host's code unchanged; a slot the host left empty answers
// '!IMP'.
#pragma once
#include <cstdint>

#include "sdk/ai_messages.h"
#include "sdk/suites/ai_path.h"

namespace pexa::path_calls {

inline ASErr SegmentCount(const AIPathSuite* s, AIArtHandle path, uint16_t* count) {
  auto fn = reinterpret_cast<AIPathGetSegmentCountFn>(s->GetPathSegmentCount);
  return fn == nullptr ? kUnimplementedCode : fn(path, count);
}
inline ASErr Segments(const AIPathSuite* s, AIArtHandle path, uint16_t count, AIPathSegment* segments) {
  auto fn = reinterpret_cast<AIPathGetSegmentsFn>(s->GetPathSegments);
  return fn == nullptr ? kUnimplementedCode : fn(path, 0, count, segments);
}
inline ASErr Closed(const AIPathSuite* s, AIArtHandle path, ASBoolean* closed) {
  auto fn = reinterpret_cast<AIPathGetFlagFn>(s->GetPathClosed);
  return fn == nullptr ? kUnimplementedCode : fn(path, closed);
}
inline ASErr Guide(const AIPathSuite* s, AIArtHandle path, ASBoolean* guide) {
  auto fn = reinterpret_cast<AIPathGetFlagFn>(s->GetPathGuide);
  return fn == nullptr ? kUnimplementedCode : fn(path, guide);
}
inline ASErr SegmentSelected(const AIPathSuite* s, AIArtHandle path, uint16_t index, uint16_t* state) {
  auto fn = reinterpret_cast<AIPathGetSegmentSelectedFn>(s->GetPathSegmentSelected);
  return fn == nullptr ? kUnimplementedCode : fn(path, index, state);
}
inline ASErr SetSegmentSelected(const AIPathSuite* s, AIArtHandle path, uint16_t index, uint16_t state) {
  auto fn = reinterpret_cast<AIPathSetSegmentSelectedFn>(s->SetPathSegmentSelected);
  return fn == nullptr ? kUnimplementedCode : fn(path, index, state);
}
inline ASErr Area(const AIPathSuite* s, AIArtHandle path, double* area) {
  auto fn = reinterpret_cast<AIPathMeasureFn>(s->GetPathArea);
  return fn == nullptr ? kUnimplementedCode : fn(path, area);
}

}  // namespace pexa::path_calls
