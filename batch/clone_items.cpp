#include "batch/clone_items.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "core/raw_json/raw_json.h"

namespace pexa {
namespace {

constexpr double kPi = 3.141592653589793;

// The eight transform keys found anywhere in `text`; absent or unreadable keys keep the
// defaults. False for a number that is not finite.
bool ReadItemTransform(const std::string& text, ItemTransform* t) {
  struct Key {
    const char* name;
    double* value;
  };
  const Key keys[] = {{"tx", &t->tx},         {"ty", &t->ty},         {"rotateDeg", &t->rotateDeg},
                      {"scaleX", &t->scaleX}, {"scaleY", &t->scaleY}, {"cx", &t->cx},
                      {"cy", &t->cy}};
  for (const Key& k : keys) {
    double v = 0;
    if (!ReadRawJsonNumber(text, k.name, &v)) continue;
    if (!std::isfinite(v)) return false;
    *k.value = v;
  }
  bool center = false;
  if (ReadRawJsonBool(text, "hasCenter", &center)) t->hasCenter = center;
  return true;
}

const char* Blanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return p;
}

}  // namespace

bool ReadBoundsArray(const std::string& text, const char* key, double out[4]) {
  std::string array;
  if (!ReadRawJsonArrayText(text, key, &array)) return false;
  const char* p = Blanks(array.c_str());
  if (*p != '[') return false;
  ++p;
  double values[4];
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      p = Blanks(p);
      if (*p != ',') return false;
      ++p;
    }
    char* end = nullptr;
    values[i] = StrtodC(p, &end);
    if (end == p || !std::isfinite(values[i])) return false;
    p = end;
  }
  if (*Blanks(p) != ']') return false;
  for (int i = 0; i < 4; ++i) out[i] = values[i];
  return true;
}

bool ParseCloneItems(const std::string& payload, std::vector<CloneItem>* items) {
  items->clear();
  std::string array;
  if (!ReadRawJsonArrayText(payload, "items", &array)) return false;
  std::vector<std::string> texts;
  SplitTopLevelObjects(array, &texts);
  for (const std::string& text : texts) {
    CloneItem item;
    if (!ReadBoundsArray(text, "bounds", item.bounds)) return false;
    std::string copiesText;
    if (ReadRawJsonArrayText(text, "copies", &copiesText)) {
      std::vector<std::string> copies;
      SplitTopLevelObjects(copiesText, &copies);
      for (const std::string& copy : copies) {
        ItemTransform t;
        if (!ReadItemTransform(copy, &t)) return false;
        item.copies.push_back(t);
      }
    }
    items->push_back(std::move(item));
  }
  return !items->empty();
}

bool ParseTransformItems(const std::string& payload, std::vector<TransformItem>* items) {
  items->clear();
  std::string array;
  if (!ReadRawJsonArrayText(payload, "items", &array)) return false;
  std::vector<std::string> texts;
  SplitTopLevelObjects(array, &texts);
  for (const std::string& text : texts) {
    TransformItem item;
    if (!ReadBoundsArray(text, "bounds", item.bounds)) return false;
    if (!ReadItemTransform(text, &item.transform)) return false;
    items->push_back(item);
  }
  return !items->empty();
}

AIRealMatrix MakeItemTransform(const ItemTransform& t, double px, double py) {
  const double theta = -t.rotateDeg * kPi / 180;
  AIRealMatrix m{};
  m.a = std::cos(theta) * t.scaleX;
  m.b = std::sin(theta) * t.scaleX;
  m.c = -std::sin(theta) * t.scaleY;
  m.d = std::cos(theta) * t.scaleY;
  m.tx = t.tx + px - (m.a * px + m.c * py);
  m.ty = t.ty + py - (m.b * px + m.d * py);
  return m;
}

bool IsFiniteMatrix(const AIRealMatrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

void ItemPivot(const ItemTransform& t, const double bounds[4], double* x, double* y) {
  *x = t.hasCenter ? t.cx : (bounds[0] + bounds[2]) / 2;
  *y = t.hasCenter ? t.cy : (bounds[1] + bounds[3]) / 2;
}

}  // namespace pexa
