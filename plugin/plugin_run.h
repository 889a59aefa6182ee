// One run of the plug-in, from start-up to shut-down: what it makes is held in one record per
// layer, and this object holds each layer's part of it (core/run_slot.h). Made by the first step
// of start-up, destroyed by the last step of shut-down, so that a process that starts and stops
// the plug-in many times (every test does) begins each run from fresh records.
#pragma once
#include "artwork/artwork_run.h"
#include "core/core_run.h"
#include "host_services/services.h"
#include "prepress/services.h"
#include "text/services.h"
#include "tools/services.h"

namespace pexa {

// Lowest layer first, so that the higher layers' records end before the lower ones they use.
class PluginRun {
 private:
  CoreRunPart core_;
  ArtworkRunPart artwork_;
  HostServicesRunPart hostServices_;
  ToolsRunPart tools_;
  PrepressRunPart prepress_;
  TextRunPart text_;
};

// Start-up's first step: ends a run still alive (a second start-up without a shut-down), then
// makes a new one.
void BeginPluginRun();
// Shut-down's last step; does nothing when no run is alive.
void EndPluginRun();

}  // namespace pexa
