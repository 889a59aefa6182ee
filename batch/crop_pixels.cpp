/*
 * Crops one image at a time by building a second image beside it, without editing the old one.
 * CropOneImage screens the item, embeds a duplicate when the art is linked, and turns the mask
 * bounds into a pixel window with one coverage byte per window pixel. WriteCroppedPixels then
 * moves the window in bands through memory and reports whether anything visible was lost, which
 * decides if a full-size result is kept. The new image stays in item.newArt for the caller, and
 * CropTotals carries the byte budget from image to image.
 */
#include "batch/crop_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "batch/mask_coverage.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr int32_t kMaxSourceSide = 100000;
constexpr double kOutputBudget = 536870912.0;  // 2^29 bytes of cropped pixels a batch
constexpr int32_t kMaxBandBytes = 0x400000;
constexpr int32_t kMaxBandRows = 128;
constexpr int16_t kFlagBit2 = 0x4;

// Rows are limited by count and by bytes. A row of 8000 bytes would allow 524 rows and is held to
// 128, while a row of 400000 bytes gives 10. A row wider than the byte limit divides to 0 and is
// raised to 1, so the band loop still advances.
int32_t BandRows(int32_t rowBytes) { return std::max(1, std::min(kMaxBandRows, kMaxBandBytes / std::max(1, rowBytes))); }

// One band of whole rows between a raster and a buffer of `channels` bytes a pixel.
struct Band {
  // The art slice counts in the raster's pixels and the work slice in the buffer's, so a band from
  // the middle of an image still fills the buffer from its first byte.
  AISlice art{};
  AISlice work{};
  AITile tile{};
  Band(uint8_t* data, int32_t top, int32_t left, int32_t rows, int32_t width, int32_t channels) {
    art = {top, left, top + rows, left + width, 0, channels};
    work = {0, 0, rows, width, 0, channels};
    tile.data = data;
    tile.bounds = work;
    tile.rowBytes = width * channels;
    tile.colBytes = channels;
    tile.planeBytes = 0;
    for (int16_t i = 0; i < channels && i < kMaxChannels; ++i) tile.channelInterleave[i] = i;
  }
};

ASErr ReadBand(const CropSuites& s, AIArtHandle raster, Band& b) {
  return HostCall(s.Raster(), &AIRasterSuite::GetRasterTile, raster, &b.art, &b.tile, &b.work);
}

// Removes the embedded copy of a linked image, when there is one.
void DropCopy(const CropSuites& suites, AIArtHandle& copy) {
  if (copy == nullptr) return;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::DisposeArt, copy), "清理链接图片副本失败");
  copy = nullptr;
}

}  // namespace

bool WriteCroppedPixels(const CropSuites& suites, AIArtHandle source, AIArtHandle made, const PixelWindow& w, int c,
                        int d, bool hasAlpha, const std::vector<uint8_t>& coverage) {
  const int32_t cw = w.x1 - w.x0, ch = w.y1 - w.y0;
  const int32_t bandRows = BandRows(c * cw);
  const size_t rowPixels = static_cast<size_t>(cw);
  std::vector<uint8_t> in(rowPixels * bandRows * c), out(rowPixels * bandRows * d), check(out.size());
  bool changedPixels = false;
  for (int32_t yOff = 0; yOff < ch; yOff += bandRows) {
    const int32_t rows = std::min(bandRows, ch - yOff);
    Band read(in.data(), w.y0 + yOff, w.x0, rows, cw, c);
    ThrowIfSdkError(ReadBand(suites, source, read), "读取原始像素失败");
    const size_t pixels = rowPixels * static_cast<size_t>(rows);
    for (size_t j = 0; j < pixels; ++j) {
      // Coverage spans the whole window while j restarts with each band: in a window 500 wide, j =
      // 3 of the band at row 128 reads entry 64003.
      const bool inside = coverage[static_cast<size_t>(yOff) * rowPixels + j] != 0;
      const uint8_t* from = in.data() + j * c;
      uint8_t* to = out.data() + j * d;
      const uint8_t alpha = hasAlpha ? from[0] : 255;
      // A pixel that was already fully transparent loses nothing when it is masked out, so it does
      // not count as a change.
      if (!inside && alpha != 0) changedPixels = true;
      std::memset(to, 0, static_cast<size_t>(d));
      if (!inside) continue;
      // One more output channel means an alpha byte is put in front of the colours, 255 for a
      // covered pixel. With equal counts the layouts match and the bytes go over as they are.
      if (c < d) {
        to[0] = 255;
        std::memcpy(to + 1, from, static_cast<size_t>(c));
      } else {
        std::memcpy(to, from, static_cast<size_t>(c));
      }
    }
    Band write(out.data(), yOff, 0, rows, cw, d);
    ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::SetRasterTile, made, &write.art, &write.tile, &write.work),
                    "写入裁切像素失败");
    Band back(check.data(), yOff, 0, rows, cw, d);
    ThrowIfSdkError(ReadBand(suites, made, back), "校验裁切像素失败");
    // The last band can be shorter than the buffers, so only the bytes of its own rows are
    // compared.
    RequireOrThrow(std::memcmp(check.data(), out.data(), pixels * static_cast<size_t>(d)) == 0, "裁切结果像素校验不一致");
  }
  return changedPixels;
}

// An item that arrives with a reason is left alone. `changed` is raised before the first edit of
// the document, so it also holds when a later step throws; a skip can leave it true although the
// copy is gone again.
void CropOneImage(const CropSuites& suites, CropItem& item, double margin, bool includeLinked, bool& changed,
                  CropTotals& totals) {
  if (!item.reason.empty()) return;
  const AIArtSuite* art = suites.Art();
  AIArtHandle source = item.art;
  AIArtHandle copy = nullptr;
  auto skip = [&](const char* reason) {
    DropCopy(suites, copy);
    item.reason = reason;
  };
  if (item.artType == kAIPlacedArt) {
    if (!includeLinked) return skip("链接图片未勾选");
    AIRasterRecord info{};
    ASBoolean isRaster = 0;
    ThrowIfSdkError(HostCall(suites.Placed(), &AIPlacedSuite::GetPlacedInfo, item.art, &info, &isRaster),
                    "读取链接图片失败，请检查链接文件");
    if (!isRaster) return skip("链接内容不是位图");
    changed = true;
    AIArtHandle duplicate = nullptr;
    // Embedding is done on a duplicate so the linked art stays as it is. From here on pixels come
    // from `source`, while appearance, note and selection come from item.art.
    ThrowIfSdkError(HostCall(art, &AIArtSuite::DuplicateArt, item.art, kPlaceAbove, item.art, &duplicate),
                    "准备链接图片副本失败");
    RequireOrThrow(duplicate != nullptr, "未生成链接图片副本");
    ThrowIfSdkError(HostCall(suites.Placed(), &AIPlacedSuite::EmbedPlaced, duplicate, &copy), "嵌入链接图片失败");
    RequireOrThrow(copy != nullptr, "链接图片未返回嵌入结果");
    int16_t type = 0;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtType, copy, &type), "读取嵌入图片失败");
    if (type != kAIRasterArt) {
      // This result is disposed of with its own error text, and the cleared handle leaves nothing
      // for skip to remove.
      ThrowIfSdkError(HostCall(art, &AIArtSuite::DisposeArt, copy), "清理嵌入图片副本失败");
      copy = nullptr;
      return skip("链接图片含多层内容");
    }
    source = copy;
  }

  AIRasterRecord record{};
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterInfo, source, &record), "读取图片像素失败");
  const int channels = RasterChannelCount(record);
  const int32_t width = record.bounds.right, height = record.bounds.bottom;
  ASBoolean colorized = 0;
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetColorizedState, source, &colorized, nullptr),
                  "读取图片着色状态失败");
  if (channels == 0 || colorized || (record.flags & kFlagBit2) != 0) return skip("位深或颜色模式不支持");
  if (record.bounds.left != 0 || record.bounds.top != 0 || width <= 0 || height <= 0 || width > kMaxSourceSide ||
      height > kMaxSourceSide)
    return skip("图片像素尺寸不支持");

  HostMatrix P{};
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterMatrix, source, &P), "读取图片变换失败");
  HostRect bounds{};
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtBoundsWithOptions, source, nullptr, kNoStrokeBounds, &bounds),
                  "校验原图范围失败");
  // The window is worked out through this matrix, so the matrix must first reproduce the bounds
  // the host reports, or the crop would land in the wrong place.
  if (!RectsNearlyEqual(bounds, PixelRectBounds(P, width, height))) return skip("图片坐标无法校验");

  const PixelWindow W = PixelWindowForMask(P, width, height, item.maskBounds, margin);
  if (W.x1 <= W.x0 || W.y1 <= W.y0) return skip("图片与蒙版没有交集");
  const int32_t cropW = W.x1 - W.x0, cropH = W.y1 - W.y0;
  const bool hasAlpha = (record.colorSpace & kColorSpaceHasAlpha) != 0;
  // The estimate assumes an alpha channel will be added when there is none. A window of 20000 by
  // 10000 with 3 channels and no alpha counts as 800000000 bytes and stops the batch before
  // coverage is computed.
  const double worst = double(cropW) * double(cropH) * double(hasAlpha ? channels : channels + 1);
  RequireOrThrow(totals.outputBytes + worst <= kOutputBudget, "本批裁切结果过大，请减少选中图片后重试");

  const HostMatrix M = TranslateMatrixByPixelOffset(P, W.x0, W.y0);
  const std::vector<uint8_t> coverage = RasteriseMaskCoverage(suites, item, M, cropW, cropH, margin, changed);
  // The window comes from bounds only, so it can be non-empty while the mask shapes cover none of
  // its pixels.
  if (std::find(coverage.begin(), coverage.end(), 1) == coverage.end()) return skip("图片与蒙版没有交集");
  const bool anyOutside = std::find(coverage.begin(), coverage.end(), 0) != coverage.end();
  const bool whole = W.x0 == 0 && W.y0 == 0 && W.x1 == width && W.y1 == height;
  if (!anyOutside && whole) return skip("无需裁切");
  // Alpha is added only when some pixel has to become transparent; a fully covered window keeps
  // the source's channels.
  const int outChannels = anyOutside && !hasAlpha ? channels + 1 : channels;

  changed = true;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, kAIRasterArt, kPlaceAbove, item.art, &item.newArt),
                  "创建裁切图片失败");
  RequireOrThrow(item.newArt != nullptr, "未创建裁切图片");
  AIRasterRecord made = record;
  made.bounds.right = cropW;
  made.bounds.bottom = cropH;
  made.byteWidth = 0;
  if (outChannels > channels) {
    made.colorSpace = static_cast<int16_t>(made.colorSpace | kColorSpaceHasAlpha);
    made.bitsPerPixel = static_cast<int16_t>(outChannels * 8);
  }
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::SetRasterInfo, item.newArt, &made), "设置裁切像素尺寸失败");
  const AIRealMatrix madeMatrix = M;
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::SetRasterMatrix, item.newArt, &madeMatrix),
                  "设置裁切图片位置失败");
  const bool changedPixels =
      WriteCroppedPixels(suites, source, item.newArt, W, channels, outChannels, hasAlpha, coverage);
  // Here the masked-out pixels were all transparent already, so the new image shows what the old
  // one does. Clearing newArt leaves the item without a replacement.
  if (whole && !changedPixels) {
    ThrowIfSdkError(HostCall(art, &AIArtSuite::DisposeArt, item.newArt), "清理重复裁切结果失败");
    item.newArt = nullptr;
    return skip("无需裁切");
  }

  ThrowIfSdkError(HostCall(art, &AIArtSuite::TransferAttributes, item.art, item.newArt, 0xFFFFFFFFu), "保留图片外观失败");
  HostString note;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetNote, item.art, note.get()), "读取图片备注失败");
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetNote, item.newArt, note.get()), "保留图片备注失败");
  ASBoolean overprint = 0;
  // Overprint is read from `source`, since item.art may be placed art and the raster suite works
  // on rasters.
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetOverprint, source, &overprint), "读取图片叠印失败");
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::SetOverprint, item.newArt, overprint), "保留图片叠印失败");
  int32_t selected = 0;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtUserAttr, item.art, kArtSelected, &selected), "读取图片选择状态失败");
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtUserAttr, item.newArt, kArtSelected, selected),
                  "恢复图片选择状态失败");
  ThrowIfSdkError(HostCall(art, &AIArtSuite::UpdateArtBounds, item.newArt), "更新裁切图片边界失败");

  AIRasterRecord readRecord{};
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterInfo, item.newArt, &readRecord), "校验裁切尺寸失败");
  AIRealMatrix readMatrix{};
  ThrowIfSdkError(HostCall(suites.Raster(), &AIRasterSuite::GetRasterMatrix, item.newArt, &readMatrix),
                  "校验裁切位置失败");
  HostRect readBounds{};
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtBoundsWithOptions, item.newArt, nullptr, kNoStrokeBounds, &readBounds),
                  "校验裁切范围失败");
  RequireOrThrow(readRecord.bounds.left == 0 && readRecord.bounds.top == 0 && readRecord.bounds.right == cropW &&
                     readRecord.bounds.bottom == cropH && readRecord.colorSpace == made.colorSpace &&
                     readRecord.bitsPerPixel == made.bitsPerPixel && MatricesNearlyEqual(readMatrix, madeMatrix) &&
                     RectsNearlyEqual(readBounds, PixelRectBounds(M, cropW, cropH)),
                 "裁切结果尺寸、颜色或位置校验失败");

  // Noted first because DropCopy clears the handle.
  const bool embedded = copy != nullptr;
  DropCopy(suites, copy);
  totals.cropped += 1;
  if (embedded) totals.embedded += 1;
  totals.sourcePixels += double(width) * double(height);
  totals.keptPixels += double(cropW) * double(cropH);
  totals.outputBytes += double(cropW) * double(cropH) * double(outChannels);
}

}  // namespace pexa
