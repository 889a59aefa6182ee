// Object references: short tokens that name one art object for the current document and context
// revision, so that a panel never holds a host art handle. Every context revision change forgets
// them all. Also the description of a referenced object and the edit check of the native services.
//
// Everything here throws a runtime error with the user-visible refusal or "<stage> (SDK <code>)"
// for a failed host call; nothing is changed by a refusal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/json/json_value.h"
#include "sdk/ai_messages.h"
#include "sdk/suites/ai_document.h"

namespace pexa {

inline constexpr size_t kMaxObjectReferences = 512;

struct ReferencedObject {
  AIArtHandle art = nullptr;
  AIDocumentHandle document = nullptr;
  uint64_t revision = 0;
};
// The run's references by token; token order is the order in which a capture looks for an
// existing one.
std::map<std::string, ReferencedObject>& ObjectReferences();

// The token of `art` under the remembered document and current revision, taken anew unless one
// exists; throws "Too many object references; request a fresh context" past 512. The caller has
// tracked the current document first.
std::string CaptureObjectReference(AIArtHandle art);
// The art named by the request's "documentId", "revision" and "reference".
AIArtHandle ResolveObjectReference(const JsonValue& request);
// {"reference","artType","name","bounds":[l,t,r,b]}, capturing the reference.
JsonValue DescribeObject(AIArtHandle art);
// DescribeObject with "documentId" and "revision" of the current context.
JsonValue DescribeObjectInContext(AIArtHandle art);
// Throws "Object or its parent is hidden or locked" unless the object, its containers and the
// layers holding it are all visible and unlocked; "Object nesting exceeds limit" past 128 objects.
void RequireObjectEditable(AIArtHandle art);

// "Object Reference" action "read".
JsonValue ReadReferencedObject(const JsonValue& request);
// Forgets every reference (a new context revision, or the services stopping).
void ClearObjectReferences();

}  // namespace pexa
