// Trap Workflow, the craft body behind its selector: "generate" traps the selected artwork of a
// CMYK document into a new top layer as one undo step ("生成陷印" / "重做陷印"); from the moment
// the session id is recorded a failure deletes that layer with everything the run made, puts
// the selection and current layer back and passes the first failure on. Returns the reply's
// "data" or throws the user-visible text as a runtime error.
#pragma once
#include "core/json/json_value.h"
#include "prepress/trap/trap_deadline.h"
#include "sdk/sp_basic.h"

namespace pexa {

// As the dispatcher calls it: 30,000 ms from the start.
JsonValue RunTrapWorkflow(SPBasicSuite* basic, const JsonValue& request);
// With an outside deadline instead (null: 30,000 ms from the start); it is read at every check.
JsonValue RunTrapWorkflow(SPBasicSuite* basic, const JsonValue& request, const TrapDeadline* deadline);

}  // namespace pexa
