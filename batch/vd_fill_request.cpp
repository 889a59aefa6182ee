/*
 * Reads the request by scanning its JSON text directly instead of building a tree. Bindings and
 * rows are cut into one text per object and their fields looked up in each, while offsets, column
 * maps and geometry are walked with a cursor that the small helpers move forward. Results are
 * added as they are read, so a reader that returns false may already have filled part of its
 * output; ReadSlotGeometry is the exception and writes only when everything has passed.
 */
#include "batch/vd_fill_request.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/raw_json/raw_json.h"

namespace pexa {
namespace {

// A column key as the panel's `atol` reading took it (leading blanks, trailing text ignored, no
// digits giving 0), but a value beyond int32 is no column rather than an undefined conversion.
bool ParseColumnKey(const std::string& key, int32_t* column) {
  // strtol sets errno on overflow but never clears it, so an older ERANGE would reject a good key.
  errno = 0;
  const long value = std::strtol(key.c_str(), nullptr, 10);
  // Where long has 32 bits only ERANGE can show an overflow; where it has 64, the comparisons
  // catch values beyond int32.
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
  *column = static_cast<int32_t>(value);
  return true;
}

bool ReadFinite(const char** p, double* out) {
  const char* start = SkipJsonBlanks(*p);
  char* end = nullptr;
  const double value = StrtodC(start, &end);
  // No digits leaves end at start, and an overflowing number is not finite; in both cases the
  // caller's cursor stays put.
  if (end == start || !std::isfinite(value)) return false;
  *out = value;
  *p = end;
  return true;
}

// A mismatch leaves the cursor where it was, so callers can try ']' first and then ','.
bool Expect(const char** p, char c) {
  const char* q = SkipJsonBlanks(*p);
  if (*q != c) return false;
  *p = q + 1;
  return true;
}

bool ReadMapKey(const char** p, std::string* key) {
  const char* q = SkipJsonBlanks(*p);
  // The cursor may already be past the key when the colon turns out to be missing, so callers must
  // give up on false.
  if (*q != '"' || !ReadJsonStringLiteralAt(q, key, p)) return false;
  return Expect(p, ':');
}

}  // namespace

bool ReadVdBindings(const std::string& payload, std::vector<VdBinding>* bindings, std::set<std::string>* boundNames) {
  std::string array;
  if (!ReadRawJsonArrayText(payload, "bindings", &array)) return false;
  std::vector<std::string> objects;
  // substr(1) drops the opening bracket, leaving the objects at the top level of the text.
  SplitTopLevelObjects(array.substr(1), &objects);
  for (const std::string& object : objects) {
    VdBinding b;
    double column = -1;
    if (!ReadRawJsonString(object, "type", &b.type)) continue;
    if (!ReadRawJsonString(object, "objectName", &b.objectName) || b.objectName.empty()) continue;
    // NaN or a column beyond int32 would not convert: such a binding is dropped.
    if (!ReadRawJsonNumber(object, "colIndex", &column) || !(column > -1.0) || column >= 2147483648.0) continue;
    // The cast cuts toward zero: 2.9 becomes column 2, and -0.5, which the test above lets
    // through, becomes 0.
    b.colIndex = static_cast<int32_t>(column);
    // The name must be copied into the set before the binding is moved from. Two bindings with one
    // name stay two bindings but give one set entry.
    boundNames->insert(b.objectName);
    bindings->push_back(std::move(b));
  }
  return !bindings->empty();
}

bool ReadVdRows(const std::string& payload, std::vector<VdRow>* rows) {
  std::string array;
  if (!ReadRawJsonArrayText(payload, "rows", &array)) return false;
  std::vector<std::string> objects;
  SplitTopLevelObjects(array.substr(1), &objects);
  for (const std::string& object : objects) {
    VdRow row;
    ReadRawJsonStringArray(object, "values", &row.values);
    (void)ReadVdColumnMap(object, "images", &row.images);
    (void)ReadVdColumnMap(object, "barcodes", &row.barcodes);
    (void)ReadVdGeometryMap(object, "barcodeGeom", &row.barcodeGeom);
    // A row is kept even when its fields are missing, so that later rows keep their index.
    rows->push_back(std::move(row));
  }
  return !rows->empty();
}

bool ReadVdRowOffsets(const std::string& payload, std::vector<std::pair<double, double>>* offsets) {
  const char* p = FindRawJsonKey(payload, "rowOffsets");
  if (p == nullptr || !Expect(&p, '[')) return false;
  if (Expect(&p, ']')) return true;
  // For [[0,0],[200,-50]] each pass reads one pair, then either the closing bracket ends the list
  // or a comma must follow.
  for (;;) {
    double dx = 0, dy = 0;
    if (!Expect(&p, '[') || !ReadFinite(&p, &dx) || !Expect(&p, ',') || !ReadFinite(&p, &dy) || !Expect(&p, ']'))
      return false;
    offsets->emplace_back(dx, dy);
    if (Expect(&p, ']')) return true;
    if (!Expect(&p, ',')) return false;
  }
}

bool ReadVdColumnMap(const std::string& rowText, const char* key, std::map<int32_t, std::string>* out) {
  const char* p = FindRawJsonKey(rowText, key);
  if (p == nullptr || !Expect(&p, '{')) return false;
  if (Expect(&p, '}')) return true;
  for (;;) {
    std::string name, value;
    if (!ReadMapKey(&p, &name)) return false;
    const char* q = SkipJsonBlanks(p);
    if (*q != '"' || !ReadJsonStringLiteralAt(q, &value, &p)) return false;
    int32_t column = 0;
    // A key beyond int32 drops only its own entry; when two keys give the same column, the later
    // text wins.
    if (ParseColumnKey(name, &column)) (*out)[column] = value;
    if (Expect(&p, '}')) return true;
    if (!Expect(&p, ',')) return false;
  }
}

bool ReadVdGeometryMap(const std::string& rowText, const char* key, std::map<int32_t, SlotGeometry>* out) {
  const char* p = FindRawJsonKey(rowText, key);
  if (p == nullptr || !Expect(&p, '{')) return false;
  if (Expect(&p, '}')) return true;
  for (;;) {
    std::string name;
    if (!ReadMapKey(&p, &name)) return false;
    const char* start = SkipJsonBlanks(p);
    if (*start != '{') return false;
    int depth = 0;
    const char* q = start;
    // Counts braces to find where this entry's object ends: the first '{' makes the depth 1, and
    // the '}' that brings it back to 0 stops q on the closing brace.
    for (; *q != '\0'; ++q) {
      if (*q == '{') ++depth;
      if (*q == '}' && --depth == 0) break;
    }
    if (*q == '\0') return false;
    SlotGeometry geometry;
    int32_t column = 0;
    // Unreadable geometry is left out and the scan goes on, so FillPlaceholders finds no entry for
    // that column and turns to the file.
    if (ReadSlotGeometry(std::string(start, q + 1), &geometry) && ParseColumnKey(name, &column))
      (*out)[column] = std::move(geometry);
    p = q + 1;
    if (Expect(&p, '}')) return true;
    if (!Expect(&p, ',')) return false;
  }
}

bool ReadSlotGeometry(const std::string& objectText, SlotGeometry* out) {
  double w = 0, h = 0;
  if (!ReadRawJsonNumber(objectText, "w", &w) || !ReadRawJsonNumber(objectText, "h", &h)) return false;
  // DrawBarcodeGeometry divides by both sizes.
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;
  std::string rects;
  if (!ReadRawJsonArrayText(objectText, "rects", &rects)) return false;
  const char* p = rects.c_str();
  if (!Expect(&p, '[')) return false;
  std::vector<std::vector<double>> read;
  for (;;) {
    if (Expect(&p, ']')) break;
    // The comma between rectangles is optional, but one before the closing bracket is refused,
    // because '[' must come next.
    if (!read.empty()) (void)Expect(&p, ',');
    std::vector<double> r(4);
    // A non-finite corner would place a module nowhere: the geometry is refused and the binding
    // falls back to its file.
    if (!Expect(&p, '[') || !ReadFinite(&p, &r[0]) || !Expect(&p, ',') || !ReadFinite(&p, &r[1]) ||
        !Expect(&p, ',') || !ReadFinite(&p, &r[2]) || !Expect(&p, ',') || !ReadFinite(&p, &r[3]) || !Expect(&p, ']'))
      return false;
    read.push_back(std::move(r));
  }
  if (read.empty() || *SkipJsonBlanks(p) != '\0') return false;
  out->w = w;
  out->h = h;
  out->rects = std::move(read);
  return true;
}

}  // namespace pexa
