#include "artwork/craft/fingerprint.h"

#include <cmath>

#include "core/errors.h"

namespace pexa {

void AppendFingerprintNumber(std::string& fingerprint, double value) {
  RequireOrThrow(std::isfinite(value), "图稿包含无效坐标或样式");
  if (value == 0) value = 0.0;  // -0 reads as +0
  char bytes[sizeof(double)];
  std::memcpy(bytes, &value, sizeof(double));
  fingerprint.append(bytes, sizeof(double));
}

void AppendFingerprintPoint(std::string& fingerprint, const HostPoint& point) {
  AppendFingerprintNumber(fingerprint, point.h);
  AppendFingerprintNumber(fingerprint, point.v);
}

void AppendFingerprintMatrix(std::string& fingerprint, const HostMatrix& m) {
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) AppendFingerprintNumber(fingerprint, v);
}

void AppendFingerprintText(std::string& fingerprint, std::string_view text) {
  AppendFingerprintValue<uint64_t>(fingerprint, text.size());
  fingerprint.append(text);
}

void AppendFingerprintBounds(std::string& fingerprint, const HostRect& r) {
  const bool finite = std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
                      std::isfinite(r.bottom);
  AppendFingerprintFlag(fingerprint, finite);
  if (!finite) return;
  for (double v : {r.left, r.top, r.right, r.bottom}) AppendFingerprintNumber(fingerprint, v);
}

void AppendFingerprintSegment(std::string& fingerprint, const HostPathSegment& s) {
  AppendFingerprintPoint(fingerprint, s.p);
  AppendFingerprintPoint(fingerprint, s.in);
  AppendFingerprintPoint(fingerprint, s.out);
  AppendFingerprintFlag(fingerprint, s.corner != 0);
}

}  // namespace pexa
