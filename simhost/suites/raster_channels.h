// The Raster suite's channel split and outline tracing (positions 8 and 9 of
// sdk/suites/ai_raster.h), with what a test may spoil: the nth tracing call failing.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "sdk/suites/ai_raster.h"
#include "simhost/document/raster.h"

namespace simhost {

// The channel rasters of every split whose array is not yet freed, by that array.
struct ChannelRasters {
  std::map<void*, std::vector<std::unique_ptr<RasterImage>>> byArray;
};

struct RasterTraceHooks {
  int calls = 0;          // tracing calls so far
  int failCall = 0;       // when positive, that call (1 the first) answers `code` and traces nothing
  ASErr code = 0;
};

// The channel raster a handle of a live split names, or null.
RasterImage* ChannelRasterOf(AIArtHandle handle);

ASErr SplitChannels(AIArtHandle raster, AIArtHandle** channels, int32_t* count, int32_t flags);
ASErr TraceRasterOutline(AIArtHandle raster, const AIRasterTraceParams* params, const AIRasterTraceProcs* procs);

// The outlines of the set pixels of a width x height mask (row-major, nonzero set), each a list
// of corners in pixels, y down: clockwise on screen around set pixels, so holes run the other
// way; pixels touching only at a corner lie in separate outlines.
std::vector<std::vector<AIRealPoint>> TraceMaskOutlines(const std::vector<uint8_t>& mask, int32_t width,
                                                        int32_t height);

}  // namespace simhost
