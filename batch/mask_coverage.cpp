/*
 * Decides for each window pixel whether it stays, by counting painted raster pixels under its
 * footprint with a summed-area table. Points travel through two matrices: M takes window pixels to
 * document coordinates, and the inverse of R takes those to raster pixels. The coverage array is
 * shared by the passes over the clipping paths and starts at 1; a pass can turn a 1 into 0 but not
 * back. Size limits are checked before the allocation or rendering they bound. A throw midway
 * leaves temporary art in the document for the caller to revert.
 */
#include "batch/mask_coverage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "artwork/art/path_style.h"
#include "batch/pixel_geometry.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr double kMaxWindowPixels = 134217728.0;  // 2^27
constexpr double kMaxRasterPixels = 60000000.0;
constexpr double kMaxTableEntries = 64000000.0;
constexpr double kMinScale = 1e-8;
constexpr double kMinDeterminant = 1e-12;
constexpr double kMaxPpi = 2400;
constexpr int32_t kMaxBandBytes = 0x400000;
constexpr int32_t kMaxBandRows = 128;
constexpr int32_t kClipAndSelected = 0x1001;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One host art set, disposed when the holder goes.
class ArtSetHolder {
 public:
  // When the host refuses the set, the constructor throws and the destructor does not run, so
  // there is nothing to dispose of.
  explicit ArtSetHolder(const AIArtSetSuite* suite) : suite_(suite) {
    ThrowIfSdkError(HostCall(suite_, &AIArtSetSuite::NewArtSet, &set_), "创建轮廓对象集失败");
  }
  ~ArtSetHolder() {
    // The result is dropped because a throw from here during unwinding would end the process.
    if (set_ != nullptr) (void)HostCall(suite_, &AIArtSetSuite::DisposeArtSet, &set_);
  }
  ArtSetHolder(const ArtSetHolder&) = delete;
  ArtSetHolder& operator=(const ArtSetHolder&) = delete;
  AIArtSet get() const { return set_; }

 private:
  const AIArtSetSuite* suite_;
  AIArtSet set_ = nullptr;
};

// The temporary group above everything, holding a solid copy of the clipping path.
AIArtHandle MakeOutline(const CropSuites& suites, AIArtHandle clipPath, double margin) {
  const AIArtSuite* art = suites.Art();
  AIArtHandle group = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, kAIGroupArt, kPlaceAboveAll, nullptr, &group),
                  "创建临时轮廓容器失败");
  ThrowIfSdkError(HostCall(suites.BlendStyle(), &AIBlendStyleSuite::SetOpacity, group, 1.0), "设置临时容器透明度失败");
  ThrowIfSdkError(HostCall(suites.BlendStyle(), &AIBlendStyleSuite::SetBlendingMode, group, 0), "设置临时容器混合模式失败");
  AIArtHandle copy = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::DuplicateArt, clipPath, kPlaceInsideOnTop, group, &copy), "复制裁切轮廓失败");
  // The copy comes from a clipping path, so its flags are cleared before it is styled and drawn as
  // an ordinary shape.
  ClearTemporaryOutlineFlags(suites, copy);
  AIPathStyle own{};
  ASBoolean first = 0, second = 0;
  // The fill rule is the one thing kept from the old style; under another rule, holes in the
  // outline could be filled in.
  ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::GetPathStyle, copy, &own, &first, &second),
                  "读取轮廓填充规则失败");
  AIPathStyle style{};
  ResetPathStyle(style);
  style.fillPaint = 1;
  style.fill.color.kind = kGrayColor;
  style.fill.color.c.g.gray = 0;
  if (margin > 0) {
    style.strokePaint = 1;
    style.stroke.color = style.fill.color;
    // A stroke is centred on its path, so half of it lies outside: a margin of 3 needs a width of
    // 6. The inner half falls on the fill.
    style.stroke.width = 2 * margin;
    style.stroke.cap = 1;
    style.stroke.join = 1;
  }
  style.evenodd = own.evenodd;
  ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::SetOutlineStyle, copy, &style), "设置偏移轮廓失败");
  ThrowIfSdkError(HostCall(suites.BlendStyle(), &AIBlendStyleSuite::SetOpacity, copy, 1.0), "设置轮廓透明度失败");
  ThrowIfSdkError(HostCall(suites.BlendStyle(), &AIBlendStyleSuite::SetBlendingMode, copy, 0), "设置轮廓混合模式失败");
  return group;
}

}  // namespace

void ClearTemporaryOutlineFlags(const CropSuites& suites, AIArtHandle art) {
  const AIArtSuite* s = suites.Art();
  ThrowIfSdkError(HostCall(s, &AIArtSuite::SetArtUserAttr, art, kClipAndSelected, 0), "设置临时轮廓失败");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(s, &AIArtSuite::GetArtType, art, &type), "读取临时轮廓失败");
  // A simple path ends here. The members of a compound path carry attributes of their own, so the
  // clearing is repeated for them.
  if (type != kAICompoundPathArt) return;
  AIArtHandle member = nullptr;
  ThrowIfSdkError(HostCall(s, &AIArtSuite::GetArtFirstChild, art, &member), "读取复合轮廓失败");
  while (member != nullptr) {
    ClearTemporaryOutlineFlags(suites, member);
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(s, &AIArtSuite::GetArtSibling, member, &next), "读取复合轮廓失败");
    member = next;
  }
}

std::vector<uint8_t> RasteriseMaskCoverage(const CropSuites& suites, const CropItem& item, const HostMatrix& M,
                                           int32_t cropW, int32_t cropH, double margin, bool& changed) {
  // Multiplied as doubles, since 70000 by 70000 would overflow int32_t.
  RequireOrThrow(double(cropW) * double(cropH) <= kMaxWindowPixels, "裁切轮廓过大，请分批处理");
  // Everything stays at first; an item without clipping paths therefore gets the full window back,
  // with `changed` untouched.
  std::vector<uint8_t> coverage(static_cast<size_t>(cropW) * static_cast<size_t>(cropH), 1);
  // The largest and smallest stretch of M (its singular values) come from the sum of its squares
  // and its determinant. For a scale of 0.5 by 0.24, s2 is 0.3076 and det is 0.12, which gives
  // sMax 0.5 and sMin 0.24. The max with 0 catches a root argument that rounding pushed below
  // zero, as can happen with uniform scales.
  const double s2 = M.a * M.a + M.b * M.b + M.c * M.c + M.d * M.d;
  const double det = M.a * M.d - M.b * M.c;
  const double sMax = std::sqrt((s2 + std::sqrt(std::max(0.0, s2 * s2 - 4 * det * det))) / 2);
  const double sMin = std::fabs(det) / sMax;
  // An all-zero matrix gives 0/0 above, and isfinite refuses that NaN.
  RequireOrThrow(std::isfinite(sMin) && sMin > kMinScale, "图片轮廓变换无效");
  // One image pixel spans at least sMin points, so 72 / sMin makes a raster pixel no larger: 0.24
  // points gives 300 ppi. The cap of 2400 wins for finer images.
  const double ppi = std::min(kMaxPpi, std::max(1.0, 72 / sMin));
  const HostRect B = PixelRectBounds(M, cropW, cropH);
  // An estimate from the window alone, made before the document is touched: 720 by 720 points at
  // 300 ppi is 3000 by 3000 pixels.
  RequireOrThrow((B.right - B.left) * ppi / 72 * (B.top - B.bottom) * ppi / 72 < kMaxRasterPixels,
                 "轮廓栅格化范围过大，请降低图片分辨率后重试");
  const AIArtSuite* art = suites.Art();
  for (AIArtHandle clipPath : item.clipPaths) {
    const Clock::time_point t0 = Clock::now();
    // Set before the first change to the document, so a throw inside MakeOutline still tells the
    // caller that there is something to revert.
    changed = true;
    const AIArtHandle group = MakeOutline(suites, clipPath, margin);
    ArtSetHolder set(suites.ArtSet());
    ThrowIfSdkError(HostCall(suites.ArtSet(), &AIArtSetSuite::AddArtToArtSet, set.get(), group), "添加裁切轮廓失败");
    AIRealRect L{};
    ThrowIfSdkError(HostCall(suites.Rasterize(), &AIRasterizeSuite::GetRasterizeBounds, set.get(), &L, 0),
                    "读取轮廓栅格化边界失败");
    // The same limit for the outline itself, which can reach beyond the window; 5184 is 72 * 72.
    RequireOrThrow(std::fabs((L.right - L.left) * (L.top - L.bottom)) * ppi * ppi / 5184 < kMaxRasterPixels,
                   "轮廓栅格化范围过大，请降低图片分辨率后重试");
    AIRasterizeSettings settings{};
    settings.type = kRasterizeAGrayscale;
    settings.resolution = ppi;
    settings.antialiasing = 2;
    settings.options = kRasterizeOptionsDontAlign;
    const Clock::time_point t1 = Clock::now();
    AIArtHandle raster = nullptr;
    ThrowIfSdkError(HostCall(suites.Rasterize(), &AIRasterizeSuite::Rasterize, set.get(), &settings, &L, kPlaceAbove,
                             group, &raster, nullptr),
                    "轮廓栅格化失败");
    const Clock::time_point t2 = Clock::now();
    RequireOrThrow(raster != nullptr, "轮廓栅格化未返回图片");

    AIRasterRecord record{};
    ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterInfo, raster, &record), "读取轮廓像素失败");
    HostMatrix R{};
    ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterMatrix, raster, &R), "读取轮廓坐标失败");
    // The reading below relies on an origin at 0 and two interleaved channels of one byte, so
    // other layouts are refused here.
    const int32_t rw = record.bounds.right, rh = record.bounds.bottom;
    RequireOrThrow(record.bounds.left == 0 && record.bounds.top == 0 && rw > 0 && rh > 0 &&
                       record.colorSpace == kAlphaGrayColorSpace && RasterChannelCount(record) == 2 &&
                       (double(rw) + 1) * (double(rh) + 1) <= kMaxTableEntries,
                   "轮廓栅格化结果不支持或过大");
    const double rdet = R.a * R.d - R.b * R.c;
    RequireOrThrow(std::isfinite(rdet) && std::fabs(rdet) > kMinDeterminant, "轮廓像素坐标无效");

    const size_t stride = static_cast<size_t>(rw) + 1;
    // S at corner (u, v) holds the number of painted pixels left of u and above v. The extra row
    // and column of zeros spare the lookups a special case at the edges.
    std::vector<uint32_t> S(stride * (static_cast<size_t>(rh) + 1), 0);
    // As many rows as fit in 4 MiB, at most 128: a width of 1000 gives 128, a width of 40000 gives
    // 52. At least one row keeps the loop moving.
    const int32_t bandRows = std::max(1, std::min(kMaxBandRows, kMaxBandBytes / (rw * 2)));
    std::vector<uint8_t> band(static_cast<size_t>(rw) * static_cast<size_t>(bandRows) * 2);
    int32_t reads = 0;
    for (int32_t y0 = 0; y0 < rh; y0 += bandRows) {
      const int32_t rows = std::min(bandRows, rh - y0);
      // The source slice moves down the raster while the target slice starts at 0 again, because
      // the band buffer is reused.
      AISlice artSlice{y0, 0, y0 + rows, rw, 0, 2};
      AISlice work{0, 0, rows, rw, 0, 2};
      AITile tile{};
      tile.data = band.data();
      tile.bounds = work;
      tile.rowBytes = rw * 2;
      tile.colBytes = 2;
      tile.channelInterleave[0] = 0;
      tile.channelInterleave[1] = 1;
      ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterTile, raster, &artSlice, &tile, &work),
                      "读取轮廓覆盖范围失败");
      ++reads;
      for (int32_t r = 0; r < rows; ++r) {
        uint32_t count = 0;
        const size_t row = static_cast<size_t>(y0 + r);
        for (int32_t x = 0; x < rw; ++x) {
          // A nonzero first byte counts as one painted pixel however small it is, so faint edge
          // pixels count in full.
          if (band[(static_cast<size_t>(r) * rw + x) * 2] != 0) ++count;
          // The running count of this row plus the entry above. Rows 1 0 1 and 0 1 1 end with 4 in
          // the last corner.
          S[(row + 1) * stride + x + 1] = S[row * stride + x + 1] + count;
        }
      }
    }
    const Clock::time_point t3 = Clock::now();
    // The last entry is the total. Zero would make the whole image transparent, so the run stops
    // instead.
    RequireOrThrow(S[static_cast<size_t>(rh) * stride + rw] != 0, "裁切轮廓栅格化为空，已保留原图");

    auto at = [&](int32_t u, int32_t v) { return S[static_cast<size_t>(v) * stride + static_cast<size_t>(u)]; };
    // Clamped while still a double, since converting a value outside int32_t is undefined.
    auto clamp = [](double v, int32_t hi) { return static_cast<int32_t>(std::clamp(v, 0.0, double(hi))); };
    // Each pixel corner in raster pixels, a row of corners at a time: four pixels share a corner,
    // so it is mapped once, by the same arithmetic as before.
    const size_t corners = static_cast<size_t>(cropW) + 1;
    std::vector<double> u0(corners), v0(corners), u1(corners), v1(corners);
    auto mapRow = [&](int32_t cy, std::vector<double>& us, std::vector<double>& vs) {
      for (int32_t cx = 0; cx <= cropW; ++cx) {
        const double X = M.a * cx + M.c * cy + M.tx, Y = M.b * cx + M.d * cy + M.ty;
        const double dx = X - R.tx, dy = Y - R.ty;
        // The inverse of R by Cramer's rule. With a = 0.24, d = -0.24 and b = c = 0, a dx of 2.4
        // gives u = 10.
        us[static_cast<size_t>(cx)] = (R.d * dx - R.c * dy) / rdet;
        vs[static_cast<size_t>(cx)] = (R.a * dy - R.b * dx) / rdet;
      }
    };
    if (cropH > 0) mapRow(0, u0, v0);
    for (int32_t y = 0; y < cropH; ++y) {
      mapRow(y + 1, u1, v1);
      for (int32_t x = 0; x < cropW; ++x) {
        uint8_t& keep = coverage[static_cast<size_t>(y) * cropW + x];
        // A pixel dropped by an earlier mask stays dropped, which makes several masks intersect.
        if (keep == 0) continue;
        double minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY;
        const size_t i = static_cast<size_t>(x);
        // The corners in the order (x, y), (x, y + 1), (x + 1, y), (x + 1, y + 1).
        for (const auto& [u, v] : {std::pair{u0[i], v0[i]}, std::pair{u1[i], v1[i]}, std::pair{u0[i + 1], v0[i + 1]},
                                   std::pair{u1[i + 1], v1[i + 1]}}) {
          minU = std::min(minU, u);
          maxU = std::max(maxU, u);
          minV = std::min(minV, v);
          maxV = std::max(maxV, v);
        }
        // The box around the four corners plus one raster pixel, with the upper ends exclusive: u
        // from 4.3 to 5.1 becomes 3 to 7, columns 3 to 6. A rotated pixel's box is larger than the
        // pixel, which errs towards keeping it.
        const int32_t uLo = clamp(std::floor(minU) - 1, rw), vLo = clamp(std::floor(minV) - 1, rh);
        const int32_t uHi = clamp(std::ceil(maxU) + 1, rw), vHi = clamp(std::ceil(maxV) + 1, rh);
        // The count in the box is the sum of two opposite corners minus the other two. Comparing
        // the sums in 64 bits avoids both overflow and an unsigned subtraction. A footprint off
        // the raster clamps to an empty box and is not covered.
        const bool covered = uHi > uLo && vHi > vLo &&
                             uint64_t{at(uHi, vHi)} + at(uLo, vLo) > uint64_t{at(uLo, vHi)} + at(uHi, vLo);
        keep = covered ? 1 : 0;
      }
      // The lower corners of this row are the upper corners of the next, so only one new row is
      // mapped per step.
      u0.swap(u1);
      v0.swap(v1);
    }

    // The raster was placed above the group, not inside it, so it needs its own disposal.
    ThrowIfSdkError(HostCall(art, &AIArtSuite::DisposeArt, raster), "清理轮廓栅格失败");
    ThrowIfSdkError(HostCall(art, &AIArtSuite::DisposeArt, group), "清理临时轮廓失败");
    std::ostringstream line;
    line << "crop contour pixels=" << rw << "x" << rh << " readCalls=" << reads
         << " ms setup/render/read/map=" << Ms(t0, t1) << "/" << Ms(t1, t2) << "/" << Ms(t2, t3) << "/"
         << Ms(t3, Clock::now());
    WriteLogLine(line.str().c_str());
  }
  return coverage;
}

}  // namespace pexa
