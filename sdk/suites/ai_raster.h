// "AI Raster Suite": raster art, its pixels and where they sit on the page.
//
// A raster's pixels are addressed from its top-left pixel, x to the right and y downwards; the
// raster matrix maps those pixel coordinates to the page. Channels are 8 bits each, interleaved
// alpha first when the space has alpha, then in the order of the colour space (gray; r g b;
// c m y k; L a b): channel 0 of an alpha-CMYK raster is alpha and 1 to 4 are C, M, Y, K. Only a
// 1-bit gray raster packs its pixels, eight to a byte, first pixel in the high bit. A raster's
// sides have no limit of their own; a record of more than 1 GiB of pixels is refused ('PARM').
#pragma once
#include "sdk/ai_geometry.h"
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIRasterSuite "AI Raster Suite"
enum {
  kAIRasterSuiteVersion = 10,
  kAIRasterSuiteCount = 40,
};

// Colour spaces; kColorSpaceHasAlpha added gives the same space with an alpha channel before its
// colour channels.
enum {
  kGrayColorSpace = 0,
  kRGBColorSpace = 1,
  kCMYKColorSpace = 2,
  kLabColorSpace = 3,
  kSeparationColorSpace = 4,
  kColorSpaceHasAlpha = 0x10,
  kAlphaGrayColorSpace = 16,
  kAlphaRGBColorSpace = 17,
  kAlphaCMYKColorSpace = 18,
  kInvalidColorSpace = 255,
};

typedef struct AIIntRect {
  int32_t left, top, right, bottom;  // pixels; top 0, bottom the height
} AIIntRect;

typedef struct AIRasterRecord {
  int16_t flags;
  AIIntRect bounds;            // left and top 0; right the width, bottom the height
  int32_t byteWidth;           // bytes per row (the host computes it; 0 when set)
  int16_t colorSpace;
  int16_t bitsPerPixel;        // 8 per channel, or 1 for a 1-bit gray raster
  int16_t originalColorSpace;  // the space it was converted from; -1 or 255 for none
} AIRasterRecord;

// Pixels [top, bottom) x [left, right), channels [front, back).
typedef struct AISlice {
  int32_t top, left, bottom, right, front, back;
} AISlice;

enum { kMaxChannels = 10 };

// A caller's buffer: the byte of pixel (x, y) and its k-th channel of the slice is at
// data + (y - bounds.top) * rowBytes + (x - bounds.left) * colBytes + channelInterleave[k] * planeBytes
// (planeBytes 0 counts as 1: channelInterleave then gives byte offsets within a pixel).
typedef struct AITile {
  void* data;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  AISlice bounds;
  int16_t channelInterleave[kMaxChannels];
} AITile;

// Outline tracing of a 1-bit raster: the host walks the boundary of its set pixels along the
// pixel edges and calls `beginPath` once per outline (one per outer boundary, one per hole),
// `segment` once per corner with its in handle, anchor and out handle (all three equal), and
// `endPath` after the outline's last corner. Points are in pixels of the raster, x to the right
// and y down from its top-left corner. The parameters change nothing here. A callback's nonzero
// answer ends the tracing with that code.
typedef struct AIRasterTraceParams {
  int32_t mode;
  double threshold, cornerAngle, tolerance;
} AIRasterTraceParams;
typedef struct AIRasterTraceProcs {
  ASErr (*beginPath)(void* userData, int32_t kind);
  ASErr (*segment)(void* userData, AIRealPoint in, AIRealPoint anchor, AIRealPoint out);
  ASErr (*endPath)(void* userData);
} AIRasterTraceProcs;

// Tiles copy the art slice of the raster to (Get) or from (Set) the work slice of the tile; both
// slices have the same size, and the art slice must lie inside the raster ('PARM' otherwise, with
// nothing copied). A 1-bit raster's tiles hold one byte per pixel (0 or 255).
typedef struct AIRasterSuite {
  ASErr (*GetRasterInfo)(AIArtHandle raster, AIRasterRecord* info);                  // 0
  // 1: a new size or format starts with all bytes 0 (no ink, transparent).
  ASErr (*SetRasterInfo)(AIArtHandle raster, const AIRasterRecord* info);
  ASErr (*GetRasterMatrix)(AIArtHandle raster, AIRealMatrix* matrix);                // 2
  ASErr (*SetRasterMatrix)(AIArtHandle raster, const AIRealMatrix* matrix);          // 3
  ASErr (*GetRasterBoundingBox)(AIArtHandle raster, AIRealRect* bounds);             // 4: on the page
  SPSuiteFn reserved5;
  ASErr (*GetRasterTile)(AIArtHandle raster, const AISlice* artSlice, AITile* workTile, const AISlice* workSlice);  // 6
  ASErr (*SetRasterTile)(AIArtHandle raster, const AISlice* artSlice, AITile* workTile, const AISlice* workSlice);  // 7
  // 8: one 8-bit gray raster per channel, colours first and alpha last (C, M, Y, K, A; gray, A;
  // R, G, B), whatever the interleaved order. They are not document art: they are read through
  // 0 and 6, and go when the array (an "SP Blocks Suite" block, `count` handles) is freed.
  // `flags` changes nothing here.
  ASErr (*SplitChannels)(AIArtHandle raster, AIArtHandle** channels, int32_t* count, int32_t flags);
  // 9: outline tracing of a 1-bit raster (above); the callbacks get a null user data. A raster
  // of another depth answers 'PARM'.
  ASErr (*TraceRasterOutline)(AIArtHandle raster, const AIRasterTraceParams* params, const AIRasterTraceProcs* procs);
  SPSuiteFn reserved10_11[2];
  ASErr (*GetOverprint)(AIArtHandle raster, ASBoolean* overprint);                   // 12
  ASErr (*SetOverprint)(AIArtHandle raster, ASBoolean overprint);                    // 13
  SPSuiteFn reserved14_39[26];
} AIRasterSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIRasterSuite) == kAIRasterSuiteCount * sizeof(SPSuiteFn));
#endif
