// The tools' record of the run and its slot.
#include "tools/tools_run.h"

#include "core/run_slot.h"
#include "tools/services.h"

namespace pexa {
namespace {
RunSlot<ToolsRunRecord> slot;
}  // namespace

ToolsRunRecord& ToolsRun() { return slot.Get(); }

ToolsRunPart::ToolsRunPart() { slot.Renew(); }
ToolsRunPart::~ToolsRunPart() { slot.Renew(); }

}  // namespace pexa
