// The two early start-up steps beside the string suites: the plug-in's name and the log line
// of the interface and suite versions the plug-in was built against.
#pragma once
#include "sdk/sp_basic.h"

namespace pexa {

inline constexpr char kPluginName[] = "PexaRur";

// Sets the name through "SP Plug-ins Suite" v6; a failure is logged and returned.
ASErr RegisterPluginName(const SPBasicSuite* basic, SPPluginRef plugin);

// Logs "text SDK: pluginInterface=0x... art=... ..."; never throws.
void LogCompiledSdkVersions();

}  // namespace pexa
