// Document-view coordinates: whole pixels, y pointing down from the view's top-left corner.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIPoint {
  int32_t h;
  int32_t v;
} AIPoint;

typedef struct AIRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} AIRect;

#ifdef __cplusplus
}
#endif
