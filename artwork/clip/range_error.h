// The library's exception, its messages and error codes, and the scaling between artwork
// coordinates and the integers the library computes with.
#pragma once
#include <stdexcept>

#include "artwork/clip/types.h"

namespace clip {

inline constexpr const char* kPrecisionError = "Precision exceeds the permitted range";
inline constexpr const char* kRangeError = "Values exceed permitted range";
inline constexpr const char* kUndefinedError = "There is an undefined error in Clipper2";

// Error codes as the offsetter reports them.
inline constexpr int kPrecisionErrorCode = 1;
inline constexpr int kUndefinedErrorCode = 32;
inline constexpr int kRangeErrorCode = 64;

// Largest scaled coordinate magnitude: 2^61 - 1, so that sums and differences of two
// coordinates stay inside 64 bits.
inline constexpr int64_t kMaxCoord = (int64_t{1} << 61) - 1;

class Clipper2Exception : public std::runtime_error {
 public:
  explicit Clipper2Exception(const char* message) : std::runtime_error(message) {}
};

// 10^precision, the offsetter's grid; throws kPrecisionError outside -8..8.
double ScaleForPrecision(int precision);

// The booleans' grid: the power of two above 10^precision (2 at precision 0, 128 at 2), so
// that scaling and scaling back are exact in binary; throws kPrecisionError outside -8..8.
double BooleanScaleForPrecision(int precision);

// True when v is finite and rounds to an integer of magnitude at most kMaxCoord.
bool ScaledValueInRange(double v);

// Multiplies by scale and rounds half away from zero; throws kRangeError when a scaled value
// is not finite or too large.
Paths64 ScalePathsToInt(const PathsD& paths, double scale);
PathsD ScalePathsToDouble(const Paths64& paths, double inverse_scale);

}  // namespace clip
