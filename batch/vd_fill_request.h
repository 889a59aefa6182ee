// The request of VD Fill Batch, read leniently with the raw field readers: bindings of object
// names to data columns, the data rows with their file and barcode maps, and the offset of each
// row's copy of the card.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ai_messages.h"

namespace pexa {

struct VdBinding {
  std::string type;        // "text", "image", "barcode", "qrcode" or a word carried along
  std::string objectName;  // the art name that marks a bound object
  int32_t colIndex = -1;
};

// Barcode modules in a design space w x h, each rectangle {x, y, w, h} with y growing downward.
struct SlotGeometry {
  double w = 0, h = 0;
  std::vector<std::vector<double>> rects;
};

struct VdRow {
  std::vector<std::string> values;
  std::map<int32_t, std::string> images;
  std::map<int32_t, std::string> barcodes;
  std::map<int32_t, SlotGeometry> barcodeGeom;
};

// Bound object name -> one row's objects of that name, first found first.
using VdNameMap = std::map<std::string, std::vector<AIArtHandle>>;

// True when at least one binding has a type, a non-empty objectName and a column within 0..int32.
bool ReadVdBindings(const std::string& payload, std::vector<VdBinding>* bindings, std::set<std::string>* boundNames);
bool ReadVdRows(const std::string& payload, std::vector<VdRow>* rows);
// True when the array was read to its end with finite numbers only.
bool ReadVdRowOffsets(const std::string& payload, std::vector<std::pair<double, double>>* offsets);
// {"column": "text", ...}; entries read before a fault are kept.
bool ReadVdColumnMap(const std::string& rowText, const char* key, std::map<int32_t, std::string>* out);
bool ReadVdGeometryMap(const std::string& rowText, const char* key, std::map<int32_t, SlotGeometry>* out);
// w and h above 0, at least one rectangle of four finite numbers.
bool ReadSlotGeometry(const std::string& objectText, SlotGeometry* out);

}  // namespace pexa
