// The native UI configuration a panel installs: its commands, which of them are native menu
// items, and the controls of the native control bar. ParseHostUiConfig checks a configuration
// and throws the first violation's message, changing nothing; ApplyHostUiConfig makes one current
// and brings menus, tool titles and control bar in line, throwing what a host step throws (the
// configuration has been replaced by then; the caller restores the previous one).
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kMaxNativeCommands = 96;
inline constexpr size_t kMaxNativeControls = 80;
inline constexpr size_t kMaxNativeMenuItems = 16;
inline constexpr size_t kMaxNativeToolSlots = 2;
inline constexpr size_t kModelBytes = 4096;
// The limits of a number control that names none.
inline constexpr double kDefaultControlMin = -1000000;
inline constexpr double kDefaultControlMax = 1000000;
// The width of a control that names none, in logical pixels.
inline constexpr int kDefaultControlWidth = 100;

struct HostUiConfig {
  JsonValue source = MakeJsonObject();          // as received; {} when nothing is configured
  std::map<std::string, JsonValue> commands;    // by id
  std::vector<JsonValue> controls;              // in configuration order
  std::vector<std::string> menus;               // command ids; menu item i runs menus[i]
  std::vector<std::string> tools;               // command ids
};

// The string when it has 1 to 128 bytes and no CR, LF or tab; "Expected string" for another
// kind, else "Invalid UI label".
std::string RequireUiLabel(const JsonValue& value);

HostUiConfig ParseHostUiConfig(const JsonValue& config);

// True when both list the same menu ids in the same order with the same titles.
bool HostUiMenusUnchanged(const HostUiConfig& current, const HostUiConfig& candidate);

void ApplyHostUiConfig(const HostUiConfig& candidate);

}  // namespace pexa
