/*
 * Turns the colour parameters into the single ink an outline is written with. Process cyan and
 * black are built directly; for a spot, the document is searched by name, an existing spot is used
 * with its own definition, and a missing one is created from the craft's default values. A created
 * spot is handed to the caller's rollback variable before its checks run, and for crafts and bleed
 * outlines its stored definition is read back and compared. The returned ink refers to the
 * document's colour by handle, so that colour has to outlive the written art.
 */
#include "prepress/outline/craft_ink.h"

#include <array>
#include <cmath>

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr ASErr kNameNotFound = PEXA_FOURCC('N', 'A', 'M', '?');

// C, M, Y, K of a new spot colour: Bleed and UV magenta, foil gold, emboss green, else cyan.
std::array<double, 4> DefaultDefinition(const UnderbaseParams& params) {
  // Width is tested first, so a bleed outline gets magenta whatever its craft string holds.
  if (params.width > 0 || params.craft == "uv") return {0, 1, 0, 0};
  if (params.craft == "foil") return {0, 0.25, 1, 0};
  if (params.craft == "emboss") return {0.75, 0, 1, 0};
  return {1, 0, 0, 0};
}

AIColor ProcessInk(double cyan, double black) {
  AIColor ink{};
  ink.kind = kFourColor;
  ink.c.f = {cyan, 0, 0, black};
  return ink;
}

}  // namespace

AIColor ResolveCraftInk(const CraftSuites& suites, const UnderbaseParams& params, AICustomColorHandle& createdSpot) {
  // Any value other than cyan and spot, including an empty one, falls back to process black.
  if (params.color == "cyan") return ProcessInk(1, 0);
  if (params.color != "spot") return ProcessInk(0, 1);
  const AICustomColorSuite* colors = suites.CustomColor();
  HostString name(params.spot);
  AICustomColorHandle spot = nullptr;
  const ASErr found = HostCall(colors, &AICustomColorSuite::GetCustomColorByName, name.get(), &spot);
  // A success without a colour is a name no colour has, as 'NAM?' is.
  if (found != kNameNotFound) ThrowIfSdkError(found, "查找白墨专色");
  if (found == kNoErr && spot != nullptr) {
    // Only the spot flag is required of an existing colour. Its values are not compared with the
    // defaults, so a user's own definition under that name is kept.
    AICustomColor definition{};
    ThrowIfSdkError(HostCall(colors, &AICustomColorSuite::GetCustomColor, spot, &definition), "读取白墨专色");
    RequireOrThrow((definition.flag & kCustomSpotColor) != 0, "同名颜色不是专色，请使用其它专色名称");
  } else {
    const std::array<double, 4> values = DefaultDefinition(params);
    AICustomColor definition{};
    definition.kind = kCustomFourColor;
    for (size_t i = 0; i < 4; ++i) definition.values[i] = values[i];
    definition.flag = kCustomSpotColor;
    // Cleared so that a handle seen after the call can only have come from the creation.
    spot = nullptr;
    const ASErr made = HostCall(colors, &AICustomColorSuite::NewCustomColor, &definition, name.get(), &spot);
    if (spot != nullptr) createdSpot = spot;
    ThrowIfSdkError(made, "创建工艺专色");
    RequireOrThrow(spot != nullptr, "工艺专色创建失败");
    if (!params.craft.empty() || params.width > 0) {
      AICustomColor back{};
      ThrowIfSdkError(HostCall(colors, &AICustomColorSuite::GetCustomColor, spot, &back), "核对工艺专色颜色");
      HostString backName;
      ThrowIfSdkError(HostCall(colors, &AICustomColorSuite::GetCustomColorName, spot, backName.get()),
                      "核对工艺专色名称");
      // The values pass through the host's own storage, so they are compared within 1e-6 rather
      // than exactly; kind, spot flag and name must match outright.
      bool same = back.kind == kCustomFourColor && (back.flag & kCustomSpotColor) != 0 && backName.Utf8() == params.spot;
      for (size_t i = 0; i < 4; ++i) same = same && std::abs(back.values[i] - values[i]) <= 1e-6;
      RequireOrThrow(same, "工艺专色定义未正确写入，已取消生成");
    }
  }
  AIColor ink{};
  ink.kind = kCustomColor;
  ink.c.c.color = spot;
  ink.c.c.tint = 0;
  return ink;
}

}  // namespace pexa
