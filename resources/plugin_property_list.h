// The plug-in property list (resource "PIPL" 16000) that makes the host load the library and
// call PluginMain. On Windows PexaRur.rc carries the same bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace pexa {

inline constexpr int kPluginPropertyListResourceId = 16000;

// The resource's bytes: a 16-bit 1, version 0, the property count, then each property as vendor,
// key, id 0, data length and data padded to four bytes. Four-character codes are little-endian.
std::vector<uint8_t> PluginPropertyListImage();

}  // namespace pexa
