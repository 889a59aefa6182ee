/*
 * Turns a failed acquisition's code into an exception, with an empty stage for a null name.
 */
#include "core/suites/scoped_suite.h"

#include <stdexcept>

#include "core/errors.h"

namespace pexa {

void ThrowScopedSuiteError(ASErr code, const char* name) {
  // The throw below keeps the promise not to return if this call lets the code pass.
  ThrowIfSdkError(code, name ? name : "");
  throw std::logic_error("ThrowScopedSuiteError without an error code");
}

}  // namespace pexa
