// Fingerprints: byte strings of raw values in the machine's byte order, compared byte for byte
// within one run and never stored or shown (they hold handle values).
//
// Only a number can be refused: a NaN or an infinity throws "图稿包含无效坐标或样式".
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "artwork/geometry/host_geometry.h"

namespace pexa {

// The options the fingerprints read an art's content stamp with.
inline constexpr int32_t kFingerprintStampOptions = 4;

// A flag, an int16, an int32, a handle or a 64-bit count, as its own bytes.
template <class T>
void AppendFingerprintValue(std::string& fingerprint, T value) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_floating_point_v<T>);
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  fingerprint.append(bytes, sizeof(T));
}
inline void AppendFingerprintFlag(std::string& fingerprint, bool flag) {
  AppendFingerprintValue<uint8_t>(fingerprint, flag ? 1 : 0);
}

// 0 and -0 give the same bytes.
void AppendFingerprintNumber(std::string& fingerprint, double value);
void AppendFingerprintPoint(std::string& fingerprint, const HostPoint& point);
void AppendFingerprintMatrix(std::string& fingerprint, const HostMatrix& matrix);
// Its length in bytes (8 bytes), then the bytes.
void AppendFingerprintText(std::string& fingerprint, std::string_view text);
// Whether the rectangle is finite (1 byte), then its four values when it is: empty art has
// infinite bounds, which are no number to refuse.
void AppendFingerprintBounds(std::string& fingerprint, const HostRect& bounds);
// The segment's anchor, in and out handles, then its corner flag.
void AppendFingerprintSegment(std::string& fingerprint, const HostPathSegment& segment);

}  // namespace pexa
