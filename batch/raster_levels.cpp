/*
 * Answers one Raster Levels request from JSON text to JSON text. Answer checks the request, parses
 * the tables and resolves the images, then either reports them ready or passes them to
 * ApplyRasterLevels. That step copies the images into their saved buffers before the first write,
 * so a failure in a later image can still be undone in the earlier ones. Pixels move between host
 * and memory through TransferRasterBand in both directions. The writeAttempted and rolledBack
 * flags travel by reference down the whole path, so the reply can report them even when an
 * exception ended the work.
 */
#include "batch/raster_levels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include "batch/protocol_reply.h"
#include "batch/services.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr size_t kMaxRequestBytes = 200000;
constexpr size_t kMaxTokenBytes = 100;

// Offset of row y in a tightly packed copy of the image: with width 1000 and 4 channels, row 128
// starts at byte 512000. Each factor is widened before multiplying, so a large image does not
// overflow int32_t.
size_t BandOffset(const RasterLevelsTarget& t, int32_t y) {
  return static_cast<size_t>(y) * static_cast<size_t>(t.width) * static_cast<size_t>(t.channels);
}

size_t BandBytes(const RasterLevelsTarget& t, int32_t rows) { return BandOffset(t, rows); }

// Calls `band(y, rows)` for each band of the image, top to bottom.
template <class Band>
void ForEachBand(const RasterLevelsTarget& t, Band band) {
  const int32_t step = t.BandRows();
  // The last band is cut to what is left: height 300 with a step of 128 gives bands at 0, 128 and
  // 256 with 128, 128 and 44 rows. The step must be at least 1 or the loop would not advance.
  for (int32_t y = 0; y < t.height; y += step) band(y, std::min(step, t.height - y));
}

// Sizes the buffer for the whole image first, so the pointers handed out for the bands stay valid
// while it is filled.
void Backup(const RasterLevelsSuites& suites, RasterLevelsTarget& t) {
  t.saved.assign(BandOffset(t, t.height), 0);
  ForEachBand(t, [&](int32_t y, int32_t rows) {
    TransferRasterBand(suites, t, y, rows, t.saved.data() + BandOffset(t, y), false);
  });
}

// Writes the saved bytes back over every band; false when any band failed.
bool Restore(const RasterLevelsSuites& suites, const RasterLevelsTarget& t, std::vector<uint8_t>& check) {
  bool restored = true;
  ForEachBand(t, [&](int32_t y, int32_t rows) {
    // The catch sits inside the band callback, so one failing band does not keep the remaining
    // bands from being written back.
    try {
      // The host takes the tile's data as writable; the saved bytes stay as they were.
      std::vector<uint8_t> band(t.saved.begin() + static_cast<ptrdiff_t>(BandOffset(t, y)),
                                t.saved.begin() + static_cast<ptrdiff_t>(BandOffset(t, y) + BandBytes(t, rows)));
      TransferRasterBand(suites, t, y, rows, band.data(), true);
      // `check` comes from ApplyRasterLevels, sized for the largest band of the whole batch, so it
      // holds a band of whichever image is being restored.
      TransferRasterBand(suites, t, y, rows, check.data(), false);
      RequireOrThrow(std::memcmp(check.data(), band.data(), band.size()) == 0, "Raster recovery differs");
    } catch (...) {
      restored = false;
    }
  });
  return restored;
}

void Answer(const SPBasicSuite* basic, AIScriptMessage* message, JsonValue& data, bool& writeAttempted,
            bool& rolledBack) {
  RequireOrThrow(message != nullptr, "Missing raster levels request");
  const std::optional<std::string> payload = HostString::ReadUtf8(message->input, kMaxRequestBytes);
  RequireOrThrow(payload.has_value(), "Raster request exceeds size limit");
  const JsonValue request = JsonParser(*payload, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
  RequireOnlyKeys(request, "protocol|probe|mode|targetTag|items|tables|token");
  RequireOrThrow(AsJsonNumber(RequireMember(request, "protocol")) == 1, "Unsupported raster levels protocol");
  // Built before the probe is answered, so a probe gets "supported" only after the constructor has
  // returned without throwing.
  RasterLevelsSuites suites(basic);
  if (OptionalBool(request, "probe", false)) {
    data.members["supported"] = MakeJsonBool(true);
    data.members["revision"] = MakeJsonNumber(2);
    data.members["maxMegapixels"] = MakeJsonNumber(24);
    data.members["maxTargets"] = MakeJsonNumber(static_cast<double>(kMaxRasterLevelsItems));
    return;
  }
  const JsonValue* token = HasMember(request, "token") ? &RequireMember(request, "token") : nullptr;
  RequireOrThrow(token != nullptr && token->kind == JsonKind::kString && !token->text.empty() &&
                     token->text.size() <= kMaxTokenBytes,
                 "Invalid raster request token");
  // Stored as soon as it is validated. `data` belongs to the caller, so the token stays in it when
  // a later step throws.
  data.members["token"] = *token;
  const JsonValue* mode = HasMember(request, "mode") ? &RequireMember(request, "mode") : nullptr;
  RequireOrThrow(mode != nullptr && mode->kind == JsonKind::kString && (mode->text == "check" || mode->text == "apply"),
                 "Invalid raster levels operation");
  // Tables and targets are resolved before the mode is looked at, so "check" fails on the same
  // request errors as "apply" but stops short of the backup.
  const LevelTables tables = ParseLevelTables(RequireMember(request, "tables"));
  std::vector<RasterLevelsTarget> targets = ResolveRasterTargets(suites, request);
  if (mode->text == "check") {
    data.members["ready"] = MakeJsonBool(true);
    return;
  }
  ApplyRasterLevels(suites, targets, tables, writeAttempted, rolledBack);
  data.members["applied"] = MakeJsonBool(true);
  data.members["count"] = MakeJsonNumber(static_cast<double>(targets.size()));
}

}  // namespace

// Accepts exactly three tables of 256 entries and throws on the first bad one, so a result always
// has all 768 bytes set from the request.
LevelTables ParseLevelTables(const JsonValue& tables) {
  RequireOrThrow(tables.kind == JsonKind::kArray && tables.items.size() == 3, "Expected three RGB lookup tables");
  LevelTables out{};
  for (size_t t = 0; t < 3; ++t) {
    const JsonValue& table = tables.items[t];
    RequireOrThrow(table.kind == JsonKind::kArray && table.items.size() == 256, "Expected 256 lookup values");
    for (size_t i = 0; i < 256; ++i) {
      const double v = AsJsonNumber(table.items[i]);
      // Range and wholeness are tested on the double, before the cast: 12.5 fails the floor
      // comparison, and 256 or NaN would not convert to a valid byte.
      RequireOrThrow(std::isfinite(v) && v >= 0 && v <= 255 && v == std::floor(v), "Invalid lookup byte");
      out[t][i] = static_cast<uint8_t>(v);
    }
  }
  return out;
}

void TransferRasterBand(const RasterLevelsSuites& suites, const RasterLevelsTarget& target, int32_t firstRow,
                        int32_t rows, uint8_t* buffer, bool write) {
  const AIIntRect& b = target.record.bounds;
  // The same rows in two coordinate systems: `art` counts from the image's own bounds, `work` from
  // the buffer. With bounds.top 10, firstRow 128 and 44 rows, art rows 138 to 182 map to buffer
  // rows 0 to 44.
  const AISlice art{b.top + firstRow, b.left, b.top + firstRow + rows, b.right, 0, target.channels};
  const AISlice work{0, 0, rows, target.width, 0, target.channels};
  AITile tile{};
  tile.data = buffer;
  tile.bounds = work;
  // No padding between rows. BandOffset and the memcmp calls depend on this layout.
  tile.rowBytes = target.width * target.channels;
  tile.colBytes = target.channels;
  tile.planeBytes = 0;
  // Identity order: channel i of a pixel lands in byte i, the same for reads and writes, so what
  // is read back compares directly with what was written.
  for (int16_t i = 0; i < target.channels && i < kMaxChannels; ++i) tile.channelInterleave[i] = i;
  if (write)
    ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::SetRasterTile, target.art, &art, &tile, &work),
                    "Write raster levels tile");
  else
    ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterTile, target.art, &art, &tile, &work),
                    "Read raster levels tile");
}

void ApplyRasterLevels(const RasterLevelsSuites& suites, std::vector<RasterLevelsTarget>& targets,
                       const LevelTables& tables, bool& writeAttempted, bool& rolledBack) {
  // All backups come before the first write and outside the try: a failed read leaves here with no
  // pixel changed and both flags still false.
  for (RasterLevelsTarget& t : targets) Backup(suites, t);
  size_t largest = 0;
  for (const RasterLevelsTarget& t : targets) largest = std::max(largest, BandBytes(t, t.BandRows()));
  // Two scratch buffers serve the whole batch, so they take the size of the largest full band
  // among the images.
  std::vector<uint8_t> band(largest), check(largest);
  try {
    for (RasterLevelsTarget& t : targets) {
      // In four-channel images alpha is byte 0, so the tables apply to bytes 1, 2 and 3; in
      // three-channel images they apply to bytes 0, 1 and 2.
      const size_t alpha = t.channels == 4 ? 1 : 0;
      ForEachBand(t, [&](int32_t y, int32_t rows) {
        const size_t n = BandBytes(t, rows);
        const uint8_t* saved = t.saved.data() + BandOffset(t, y);
        // The mapping starts from the backup, so no second host read is needed, and the copy
        // carries the alpha byte over unchanged.
        std::memcpy(band.data(), saved, n);
        for (size_t p = 0; p < n; p += static_cast<size_t>(t.channels))
          for (size_t i = 0; i < 3; ++i) band[p + alpha + i] = tables[i][saved[p + alpha + i]];
        // Both flags are set before the write because a write that fails may already have changed
        // pixels; the image must then be restored too.
        t.written = true;
        writeAttempted = true;
        TransferRasterBand(suites, t, y, rows, band.data(), true);
        TransferRasterBand(suites, t, y, rows, check.data(), false);
        RequireOrThrow(std::memcmp(check.data(), band.data(), n) == 0, "Raster levels verification differs");
      });
    }
  } catch (...) {
    bool restoredAll = true;
    // Images that were never written are skipped. A failed restore is noted and the loop goes on,
    // so the other images still get their pixels back.
    for (const RasterLevelsTarget& t : targets)
      if (t.written && !Restore(suites, t, check)) restoredAll = false;
    rolledBack = writeAttempted && restoredAll;
    if (!restoredAll) throw std::runtime_error("Raster levels recovery failed; inspect images and undo");
    // After a full restore the original error goes on to the caller; otherwise the recovery
    // message above replaces it, since the user then has to act.
    throw;
  }
}

ASErr HandleRasterLevels(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  success = false;
  bool writeAttempted = false, rolledBack = false;
  JsonValue reply = MakeJsonObject();
  JsonValue data = MakeJsonObject();
  data.members["protocol"] = MakeJsonNumber(1);
  success = AnswerProtocolRequest(reply, "Native raster levels failed",
                                  [&] { Answer(basic, message, data, writeAttempted, rolledBack); });
  // Added after the request has been answered, so they show what happened on success and on a
  // reported failure alike. The outcome is carried by `success` and the reply text, while the
  // return value stays kNoErr.
  data.members["writeAttempted"] = MakeJsonBool(writeAttempted);
  data.members["rolledBack"] = MakeJsonBool(rolledBack);
  reply.members["data"] = std::move(data);
  text = SerializeJson(reply, 12);
  return kNoErr;
}

}  // namespace pexa
