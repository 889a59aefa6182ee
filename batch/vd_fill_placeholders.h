// The image, barcode and QR-code bindings of VD Fill Batch: modules the panel computed drawn as
// one filled compound path where the placeholder was, other placeholders whose file exists
// removed and reported by their bounds.
#pragma once
#include <string>
#include <vector>

#include "batch/vd_fill_request.h"
#include "core/suites/suite_ref.h"
#include "sdk/ai_geometry.h"
#include "sdk/suites/ai_art.h"

namespace pexa {

struct VdPlaceholderResult {
  std::string placeholders = "{";    // "row:binding":[left,top,right,bottom]
  std::string barcodesDrawn = "[";   // "row:binding"
  int32_t placeholderCount = 0;
  int32_t drawnCount = 0;
};

VdPlaceholderResult FillPlaceholders(const AIArtSuite* art, const PathSuiteRef& paths, const PathStyleSuiteRef& styles,
                                     const std::vector<VdBinding>& bindings, const std::vector<VdRow>& rows,
                                     std::vector<VdNameMap>& names);

// True when every module was drawn and the compound path styled; on false nothing is left.
bool DrawBarcodeGeometry(const AIArtSuite* art, const PathSuiteRef& paths, const PathStyleSuiteRef& styles,
                         AIArtHandle placeholder, const AIRealRect& bounds, const std::string& type,
                         const SlotGeometry& geometry);

// An existing file, not a folder.
bool IsExistingFile(const std::string& utf8Path);

}  // namespace pexa
