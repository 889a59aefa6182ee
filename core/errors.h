// Failures become std::runtime_error carrying the user-visible message.
#pragma once
#include <cstdint>
#include <string>

#include "sdk/sp_basic.h"

namespace pexa {

// Throws `message` when `condition` is false.
void RequireOrThrow(bool condition, const std::string& message);
// Throws "<stage> (SDK <code>)" for a nonzero host code.
void ThrowIfSdkError(ASErr code, const std::string& stage);
// Throws "<stage> (Windows <last error>)" when `ok` is false.
void ThrowIfWin32Failed(bool ok, const std::string& stage);

}  // namespace pexa
