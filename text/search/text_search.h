// "Text Search": the panel's search workflow with a way back. "find" saves the object selection,
// runs Find Text with whole frames forced and keeps a session; "prepareRestore" checks that
// nothing moved underneath and hands out a one-time token; "restore" puts the selection of before
// the find back exactly and checks it; "forget" drops a session; "probe" reports availability.
// Strict JSON; failures are exceptions turned into their texts by the handler.
#pragma once
#include "core/json/json_value.h"
#include "sdk/sp_basic.h"

namespace pexa {

JsonValue RunTextSearch(SPBasicSuite* basic, const JsonValue& request);

}  // namespace pexa
