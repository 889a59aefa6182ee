// "Object Data": one JSON object per namespace that a panel keeps in an art object's dictionary
// (saved with the document), read, written or removed through an object reference. Each write
// and remove is one named entry of the host's undo list.
//
// Throws a runtime error with the user-visible refusal or "<stage> (SDK <code>)"; a failed write
// leaves the previous entry (or none) in place.
#pragma once
#include <cstddef>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kMaxObjectDataBytes = 16384;

// {description with context, "namespace", "data"}: "data" is the stored object, null when none.
JsonValue HandleObjectData(const JsonValue& request);

}  // namespace pexa
