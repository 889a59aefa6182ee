// The plug-in's log: "PexaRur.log" in the temporary folder, one line per call, CR LF ended.
#pragma once
#include <cstdint>

namespace pexa {

inline constexpr char kLogFileName[] = "PexaRur.log";

using LogCallback = int32_t (*)(const char* text);

// Appends `text` and CR LF. 0 when written or when no temporary folder is known; otherwise
// the Windows error of the open, the write or the close.
int32_t WriteLogLine(const char* text);

// Logs "label: value".
void LogValue(const char* label, int32_t value);

}  // namespace pexa
