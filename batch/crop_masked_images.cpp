#include "batch/crop_masked_images.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "artwork/selection/top_level_selection.h"
#include "batch/crop_pixels.h"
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

constexpr size_t kMaxImages = 500;
constexpr size_t kMaxVisited = 20000;
constexpr int kMaxDepth = 128;
constexpr int kMaxMembers = 20000;
constexpr int32_t kStateMask = 0x10006;
constexpr int32_t kTextWrap = 0x10000;
constexpr int32_t kExtraAppearance = 0x10003;
constexpr char kFailed[] = "按蒙版裁切失败：";

int16_t TypeOf(const CropSuites& s, AIArtHandle art, const char* stage) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(s.Art(), &AIArtSuite::GetArtType, art, &type), stage);
  return type;
}

bool HasOpacityMask(const CropSuites& s, AIArtHandle art, const char* stage) {
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(s.Mask(), &AIMaskSuite::GetMask, art, &mask), stage);
  return mask != nullptr;
}

bool IsClippingGroup(const CropSuites& s, AIArtHandle group, const char* stage) {
  ASBoolean clipped = 0;
  ThrowIfSdkError(HostCall(s.Group(), &AIGroupSuite::GetGroupClipped, group, &clipped), stage);
  return clipped != 0;
}

std::string ErrorReply(const std::string& message) {
  return R"({"type":"error","msg":)" + QuoteJsonString(message) + "}";
}

std::string SuccessReply(const std::vector<CropItem>& items, const CropTotals& t) {
  JsonValue data = MakeJsonObject();
  data.members["cropped"] = MakeJsonNumber(t.cropped);
  data.members["total"] = MakeJsonNumber(static_cast<double>(items.size()));
  data.members["skipped"] = MakeJsonNumber(static_cast<double>(items.size()) - t.cropped);
  data.members["embedded"] = MakeJsonNumber(t.embedded);
  data.members["removedPercent"] =
      MakeJsonNumber(t.sourcePixels > 0 ? (1 - t.keptPixels / t.sourcePixels) * 100 : 0);
  data.members["removedMegapixels"] = MakeJsonNumber((t.sourcePixels - t.keptPixels) / 1000000);
  JsonValue reasons = MakeJsonArray();
  for (const auto& [reason, count] : t.reasons) {
    JsonValue r = MakeJsonObject();
    r.members["reason"] = MakeJsonString(reason);
    r.members["count"] = MakeJsonNumber(count);
    reasons.items.push_back(std::move(r));
  }
  data.members["reasons"] = std::move(reasons);
  JsonValue reply = MakeJsonObject();
  reply.members["type"] = MakeJsonString("success");
  reply.members["data"] = std::move(data);
  return SerializeJson(reply, 12);
}

// The batch, up to the reply; `changed` turns true at the first change of the document.
std::string Crop(CropSuites& suites, const JsonValue& request, bool& changed) {
  const double marginMm = AsJsonNumber(RequireMember(request, "marginMm"));
  RequireOrThrow(marginMm >= 0 && marginMm <= 1000, "裁切保留值须为 0–1000 mm");
  const bool includeLinked = OptionalBool(request, "includeLinked", false);
  suites.Acquire();
  std::vector<AIArtHandle> selected;
  ThrowIfSdkError(CollectSelectedTopLevelArt(suites.Art(), suites.Matching(), suites.Memory(), &selected),
                  "读取选区失败");
  RequireOrThrow(!selected.empty(), "请选择带剪切蒙版的图片或编组");
  std::set<AIArtHandle> visited;
  std::vector<CropItem> items;
  for (AIArtHandle art : selected) CollectCropImages(suites, art, visited, items, 0);
  RequireOrThrow(!items.empty(), "选区中没有图片");
  for (CropItem& item : items) CheckCropStructure(suites, item);
  const double margin = marginMm * 72 / 25.4;
  CropTotals totals;
  for (CropItem& item : items) {
    CropOneImage(suites, item, margin, includeLinked, changed, totals);
    if (!item.reason.empty()) ++totals.reasons[item.reason];
  }
  for (CropItem& item : items)
    if (item.newArt != nullptr) ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::DisposeArt, item.art), "替换原始图片失败");
  return SuccessReply(items, totals);
}

// True when the revert through the host's undo did not happen or failed.
bool Revert(const CropSuites& suites, bool changed) {
  if (!changed) return false;
  if (suites.Undo() == nullptr) return true;
  return HostCall(suites.Undo(), &AIUndoSuite::UndoTransaction) != kNoErr;
}

}  // namespace

bool IsFiniteNonEmptyRect(const HostRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
         r.right > r.left && r.top > r.bottom;
}

void CollectCropImages(const CropSuites& suites, AIArtHandle art, std::set<AIArtHandle>& visited,
                       std::vector<CropItem>& items, int depth) {
  if (art == nullptr || visited.count(art) != 0) return;
  RequireOrThrow(depth <= kMaxDepth && visited.size() < kMaxVisited, "选区结构过大，请分批选择");
  visited.insert(art);
  const int16_t type = TypeOf(suites, art, "读取对象类型失败");
  if (type == kAIRasterArt || type == kAIPlacedArt) {
    RequireOrThrow(items.size() < kMaxImages, "每批最多裁切 500 张图片，请分批选择");
    CropItem item;
    item.art = art;
    item.artType = type;
    items.push_back(std::move(item));
    return;
  }
  if (type != kAIGroupArt) return;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtFirstChild, art, &child), "读取编组失败");
  while (child != nullptr) {
    CollectCropImages(suites, child, visited, items, depth + 1);
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtSibling, child, &next), "读取编组成员失败");
    child = next;
  }
}

bool FindClipPath(const CropSuites& suites, AIArtHandle member, AIArtHandle& slot, std::string& reason, int depth,
                  int& count) {
  ++count;
  RequireOrThrow(depth <= kMaxDepth && count <= kMaxMembers, "蒙版结构过于复杂");
  if (!HostCall(suites.Art(), &AIArtSuite::IsClippingObject, member)) return true;
  if (HasOpacityMask(suites, member, "读取蒙版透明度失败")) {
    reason = "带不透明度蒙版";
    return false;
  }
  const int16_t type = TypeOf(suites, member, "读取剪切路径失败");
  if (type != kAIGroupArt) {
    if ((type == kAIPathArt || type == kAICompoundPathArt) && slot == nullptr) {
      slot = member;
      return true;
    }
    reason = "蒙版结构不支持";
    return false;
  }
  if (IsClippingGroup(suites, member, "读取蒙版编组失败")) return true;
  AIArtHandle child = nullptr;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtFirstChild, member, &child), "读取剪切路径失败");
  while (child != nullptr) {
    if (!FindClipPath(suites, child, slot, reason, depth + 1, count)) return false;
    AIArtHandle next = nullptr;
    ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtSibling, child, &next), "读取剪切路径失败");
    child = next;
  }
  return true;
}

void CheckCropStructure(const CropSuites& suites, CropItem& item) {
  const AIArtSuite* art = suites.Art();
  bool clipped = false, bounded = false;
  int level = 0;
  for (AIArtHandle cur = item.art; cur != nullptr; ++level) {
    RequireOrThrow(level <= kMaxDepth, "图片编组嵌套过深");
    int32_t state = 0;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtUserAttr, cur, kStateMask, &state), "读取图片状态失败");
    if ((state & (kArtLocked | kArtHidden)) != 0) {
      item.reason = "锁定或隐藏";
      return;
    }
    if ((state & kTextWrap) != 0) {
      item.reason = "带文字绕排";
      return;
    }
    AIArtStyleHandle style = nullptr;
    ThrowIfSdkError(HostCall(suites.ArtStyle(), &AIArtStyleSuite::GetArtStyle, cur, &style), "读取图片外观失败");
    if (cur == item.art && style != nullptr &&
        HostCall(suites.ArtStyle(), &AIArtStyleSuite::StyleHasAttributes, style, kExtraAppearance)) {
      item.reason = "带额外外观或实时效果";
      return;
    }
    if (HasOpacityMask(suites, cur, "读取不透明度蒙版失败")) {
      item.reason = "带不透明度蒙版";
      return;
    }
    const int16_t type = TypeOf(suites, cur, "读取上级对象失败");
    if (type == kAIGroupArt) {
      if (IsClippingGroup(suites, cur, "读取剪切编组失败")) {
        clipped = true;
        AIArtHandle slot = nullptr;
        int count = 0;
        AIArtHandle member = nullptr;
        ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtFirstChild, cur, &member), "读取剪切路径失败");
        while (member != nullptr) {
          if (!FindClipPath(suites, member, slot, item.reason, 0, count)) return;
          AIArtHandle next = nullptr;
          ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtSibling, member, &next), "读取剪切路径失败");
          member = next;
        }
        if (slot == nullptr) {
          item.reason = "蒙版结构不支持";
          return;
        }
        item.clipPaths.push_back(slot);
        HostRect r{};
        ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtBoundsWithOptions, slot, nullptr, kNoStrokeBounds, &r),
                        "读取蒙版范围失败");
        if (!IsFiniteNonEmptyRect(r)) {
          item.reason = "蒙版范围为空";
          return;
        }
        if (!bounded) {
          item.maskBounds = r;
          bounded = true;
        } else {
          HostRect& m = item.maskBounds;
          m = {std::max(m.left, r.left), std::min(m.top, r.top), std::min(m.right, r.right), std::max(m.bottom, r.bottom)};
        }
      }
    } else if (cur != item.art) {
      item.reason = "容器类型不支持";
      return;
    }
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, cur, &parent), "读取图片上级失败");
    cur = parent;
  }
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetLayerOfArt, item.art, &layer), "读取所在图层失败");
  ASBoolean visible = 0, editable = 0;
  ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetLayerVisible, layer, &visible), "读取图层可见状态失败");
  ThrowIfSdkError(HostCall(suites.Layer(), &AILayerSuite::GetLayerEditable, layer, &editable), "读取图层编辑状态失败");
  if (!visible || !editable) item.reason = "锁定或隐藏";
  else if (!clipped) item.reason = "没有剪切蒙版";
  else if (!IsFiniteNonEmptyRect(item.maskBounds)) item.reason = "蒙版没有交集";
}

ASErr HandleCropMaskedImages(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success) {
  success = false;
  bool changed = false;
  CropSuites suites(basic);
  try {
    const JsonValue request = JsonParser(payload, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
    RequireOnlyKeys(request, "marginMm|includeLinked|probe");
    if (OptionalBool(request, "probe", false)) {
      text = R"({"type":"success","data":{"protocol":1}})";
      success = true;
      return kNoErr;
    }
    text = Crop(suites, request, changed);
  } catch (const std::exception& e) {
    const bool restoreFailed = Revert(suites, changed);
    std::string message = std::string(kFailed) + e.what();
    if (changed) message += restoreFailed ? "；自动恢复失败，请立即撤销并检查文档" : "；本批修改已撤销";
    text = ErrorReply(message);
    WriteLogLine(message.c_str());
  } catch (...) {
    const bool restoreFailed = Revert(suites, changed);
    const std::string message =
        restoreFailed ? "按蒙版裁切异常，自动恢复失败，请立即撤销并检查文档" : "按蒙版裁切异常，本批未应用";
    text = ErrorReply(message);
    WriteLogLine(message.c_str());
  }
  success = true;
  return kNoErr;
}

ASErr CropMaskedImagesEntry(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  if (message == nullptr) return kBadParameterCode;
  return HandleCropMaskedImages(basic, HostString::ReadUtf8(message->input), text, success);
}

}  // namespace pexa
