// "AI Rasterize Suite": rendering a set of art into new raster art.
// Version 12 keeps the version-11 layout at every position the plug-in uses.
//
// The art of the set is drawn, in its stacking order, by the same renderer that draws the
// document, into pixels of 72 / resolution points covering `bounds` (the set's visible bounds
// when null). An antialiasing of 1 or less samples each pixel's centre (a pixel is covered or
// not); 2 and more give edge pixels their partial coverage. The raster's colour space follows the
// type, alpha first; four-colour types hold the ink of each plane as the art prints it (RGB and
// Lab paint separated through the print profile of the colour conversion suite, relative
// colorimetric with black point compensation; overprinting paint leaves the inks below on the
// plates it has no ink on), gray types the black-only ink each colour prints as light as (a gray
// its own amount). A raster's size is limited only by its bytes (1 GiB). Separation and n-channel
// types, and spot-colour preservation, are refused with 'PARM'.
#pragma once
#include "sdk/ai_geometry.h"
#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art_set.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIRasterizeSuite "AI Rasterize Suite"
enum {
  kAIRasterizeSuiteVersion11 = 11,
  kAIRasterizeSuiteVersion12 = 12,
  kAIRasterizeSuiteCount11 = 8,  // positions of versions 11, 12
};

// Rasterise types and the raster colour spaces they give.
enum {
  kRasterizeRGB = 0,      // RGB
  kRasterizeCMYK = 1,     // CMYK
  kRasterizeGrayscale = 2,  // gray
  kRasterizeBitmap = 3,   // 1-bit gray
  kRasterizeARGB = 4,     // RGB with alpha
  kRasterizeACMYK = 5,    // CMYK with alpha
  kRasterizeAGrayscale = 6,  // gray with alpha
  kRasterizeABitmap = 7,  // gray with alpha, each value 0 or 255
  kRasterizeSeparation = 8,
  kRasterizeASeparation = 9,
  kRasterizeNChannel = 10,
  kRasterizeANChannel = 11,
};

// Option bits; the others change nothing here.
enum {
  kRasterizeOptionsNone = 0,
  // Layers' own groups in the set are drawn, with their layer's opacity and blending mode;
  // without it they are left out (the art inside is drawn only where the set names it).
  kRasterizeOptionsDoLayers = 0x1,
  // Without it, a raster of 72 pixels per inch has its area widened to whole points of the page
  // (left and bottom down, right and top up), so that its pixels lie on the page's grid; with
  // it, and at every other resolution, pixel (0, 0) lies at the area's top-left.
  kRasterizeOptionsDontAlign = 0x4,
  // Text is drawn as its outlines would be, following the antialiasing; without it glyphs keep
  // smooth edges, as type does, whatever the antialiasing.
  kRasterizeOptionsOutlineText = 0x8,
};

typedef struct AIRasterizeSettings {
  int32_t type;
  double resolution;    // pixels per inch; 0 means 72
  int16_t antialiasing;
  int32_t options;      // kRasterizeOptions... bits
  int32_t ccoptions;
  ASBoolean preserveSpotColors;
} AIRasterizeSettings;

typedef ASErr (*AIRasterizeGetBoundsFn)(AIArtSet set, AIRealRect* bounds, ASBoolean clipped);
typedef ASErr (*AIRasterizeFn)(AIArtSet set, const AIRasterizeSettings* settings, const AIRealRect* bounds,
                               int16_t paintOrder, AIArtHandle prep, AIArtHandle* raster, void* progress);

// The version-11 layout.
typedef struct AIRasterizeSuite {
  AIRasterizeGetBoundsFn GetRasterizeBounds;  // 0: the set's visible bounds
  AIRasterizeFn Rasterize;  // 1: the new raster art at the paint order (0: above all, as kPlaceAboveAll)
  SPSuiteFn reserved2_7[6];
} AIRasterizeSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIRasterizeSuite) == kAIRasterizeSuiteCount11 * sizeof(SPSuiteFn));
#endif
