// The items of Clone Batch and Transform Art: one per target object, with the bounds the panel
// expects it to have and the transform (or, for a clone, the copies' transforms) to apply, read
// leniently from the payload text; and the matrix of one item transform.
//
// The parsers never throw: false means the items message ("缺少克隆条目 items" and the like).
// A number that is not finite, in bounds or transforms, fails the parse.
#pragma once
#include <string>
#include <vector>

#include "sdk/ai_geometry.h"

namespace pexa {

// Artwork coordinates, y up. Without a centre the pivot is the centre of the item's bounds.
struct ItemTransform {
  double tx = 0;
  double ty = 0;
  double rotateDeg = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  bool hasCenter = false;
  double cx = 0;
  double cy = 0;
};

struct CloneItem {
  double bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::vector<ItemTransform> copies;
};

struct TransformItem {
  double bounds[4] = {0, 0, 0, 0};
  ItemTransform transform;
};

bool ParseCloneItems(const std::string& payload, std::vector<CloneItem>* items);
bool ParseTransformItems(const std::string& payload, std::vector<TransformItem>* items);

// "[", exactly four numbers as strtod reads them separated by commas, "]", blanks allowed
// between; the four must be finite.
bool ReadBoundsArray(const std::string& text, const char* key, double out[4]);

// Scale along the artwork axes and a clockwise turn of rotateDeg (as seen on the artboard, y up)
// about the pivot, then a move of (tx, ty).
AIRealMatrix MakeItemTransform(const ItemTransform& t, double pivotX, double pivotY);
bool IsFiniteMatrix(const AIRealMatrix& m);

// The pivot of an item: its centre when given, else the centre of its bounds.
void ItemPivot(const ItemTransform& t, const double bounds[4], double* x, double* y);

}  // namespace pexa
