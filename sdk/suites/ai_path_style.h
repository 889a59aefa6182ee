// "AI Path Style Suite": fill and stroke styles of paths.
// Version 14 keeps the version-13 layout at every position the plug-in uses.
//
// A compound path's style is its backmost path's: reading it reads that path's, writing it
// writes every path inside. Other art than paths and compound paths answers 'PARM'. Colours of
// kinds the host does not paint here (pattern, gradient) are refused on writing with 'PARM'.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPathStyleSuite "AI Path Style Suite"
enum {
  kAIPathStyleSuiteVersion13 = 13,
  kAIPathStyleSuiteVersion14 = 14,
  kAIPathStyleSuiteCount13 = 27,  // positions of versions 13, 14
};

enum { kMaxDashComponents = 6 };
enum { kAIButtCap = 0, kAIRoundCap = 1, kAIProjectingCap = 2 };
enum { kAIMiterJoin = 0, kAIRoundJoin = 1, kAIBevelJoin = 2 };

typedef struct AIDashStyle {
  int16_t length;  // how many of `array` are used, 0 for a solid line
  double offset;
  double array[kMaxDashComponents];
} AIDashStyle;

typedef struct AIFillStyle {
  AIColor color;
  ASBoolean overprint;
} AIFillStyle;

typedef struct AIStrokeStyle {
  AIColor color;
  ASBoolean overprint;
  double width;
  AIDashStyle dash;
  int32_t cap;
  int32_t join;
  double miterLimit;
} AIStrokeStyle;

typedef struct AIPathStyle {
  ASBoolean fillPaint;
  ASBoolean strokePaint;
  AIFillStyle fill;
  AIStrokeStyle stroke;
  ASBoolean clip;      // read: the path clips its group (kArtIsClipMask); written: sets that
  ASBoolean lockClip;  // read: the clip group's mask lock; not written
  ASBoolean evenodd;   // fill rule: even-odd, else non-zero winding
  double resolution;   // read as 800; not written
} AIPathStyle;

// Which fields of a style are known (1) for GetCurrentPathStyle: all of them here.
typedef struct AIPathStyleMap {
  ASBoolean fillPaint, strokePaint, fill, stroke, clip, lockClip, evenodd, resolution;
} AIPathStyleMap;

typedef ASErr (*AIPathStyleSetFn)(AIArtHandle art, const AIPathStyle* style);
// Paints the art's fill (stroke 0) or stroke (stroke 1) with `color` and turns that paint on:
// paths, every path of a compound path and every character of a text frame's story; a gray or
// 1-bit raster is colourised (its ink shows in the colour), other rasters stay as they are.
// Other art, or a colour the host cannot paint there, answers 'PARM'.
typedef ASErr (*AIPathStylePaintArtFn)(AIArtHandle art, const AIColor* color, ASBoolean stroke);
// `first` is set to 1 when the style's fill was read from the art, `second` when its stroke was
// (both for every path and compound path here); either may be null.
typedef ASErr (*AIPathStyleGetPathStyleFn)(AIArtHandle art, AIPathStyle* style, ASBoolean* first, ASBoolean* second);
// `first` and `second` are not read.
typedef ASErr (*AIPathStyleSetPathStyleFn)(AIArtHandle art, const AIPathStyle* style, int32_t first, int32_t second);
// The style new art gets: the first selected path's in walk order, else white fill and black stroke. `map`,
// `first` and `second` may be null.
typedef ASErr (*AIPathStyleGetCurrentFn)(AIPathStyle* style, AIPathStyleMap* map, ASBoolean* first, ASBoolean* second);

// The version-13 layout.
typedef struct AIPathStyleSuite {
  SPSuiteFn reserved0;
  AIPathStyleSetFn SetArtStyle;  // 1
  SPSuiteFn reserved2_5[4];
  AIPathStylePaintArtFn PaintArt;  // 6
  SPSuiteFn reserved7_16[10];
  SPSuiteFn OffsetOutline;  // 17: not modelled: '!IMP'
  SPSuiteFn reserved18_22[5];
  AIPathStyleGetPathStyleFn GetPathStyle;  // 23
  AIPathStyleSetPathStyleFn SetPathStyle;  // 24
  AIPathStyleGetCurrentFn GetCurrentPathStyle;  // 25
  SPSuiteFn reserved26;
} AIPathStyleSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIPathStyleSuite) == kAIPathStyleSuiteCount13 * sizeof(SPSuiteFn));
#endif
