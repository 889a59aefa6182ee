// "Raster Levels": three lookup tables (red, green, blue) applied to tagged embedded RGB images.
// "check" proves the batch without touching a pixel; "apply" backs every image up, writes each
// band and reads it back, and on any failure writes the backups back band by band, verified.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "batch/raster_level_targets.h"
#include "core/json/json_value.h"

namespace pexa {

using LevelTables = std::array<std::array<uint8_t, 256>, 3>;

// "tables": three arrays of 256 integers 0..255.
LevelTables ParseLevelTables(const JsonValue& tables);

// Rows [firstRow, firstRow + rows) of one image between the host and `buffer` (rows x width x
// channels bytes, alpha first): read when `write` is false, written when true.
void TransferRasterBand(const RasterLevelsSuites& suites, const RasterLevelsTarget& target, int32_t firstRow,
                        int32_t rows, uint8_t* buffer, bool write);

void ApplyRasterLevels(const RasterLevelsSuites& suites, std::vector<RasterLevelsTarget>& targets,
                       const LevelTables& tables, bool& writeAttempted, bool& rolledBack);

}  // namespace pexa
