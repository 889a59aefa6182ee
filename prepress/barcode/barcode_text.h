// Barcode Text: "copy" finds the one text frame whose art name is the request's token (over
// every layer, hidden and locked ones included), checks that it can be edited, duplicates it on
// top of its container, proves the duplicate an independent identical frame, names it token +
// "_copy" and answers {"copyName": name} with the user's selection and current layer as they were.
//
// Throws the user-visible text as a runtime error. Nothing is changed by a failure before the
// duplicate exists; after that the duplicate is disposed of and the selection restored, a failed
// clean-up step adding its note after "；".
#pragma once
#include "core/json/json_value.h"
#include "sdk/sp_basic.h"

namespace pexa {

JsonValue RunBarcodeText(SPBasicSuite* basic, const JsonValue& request);

}  // namespace pexa
