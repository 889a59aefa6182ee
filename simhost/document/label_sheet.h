// A document of a packaging studio's size, made directly in the model (no file to parse), for the
// benchmarks and tests of how the host scales with the number of objects.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "simhost/document/document.h"

namespace simhost {

// A sheet of `labels` closed paths of ten corner anchors each, all named "label", filled and
// stroked alike, in groups of a hundred (each named "row") on the document's one layer; above
// them a point text frame named `frameName` that holds a barcode number. Nothing is selected.
std::unique_ptr<Document> LabelSheet(size_t labels, const std::string& frameName);

}  // namespace simhost
