/*
 * Turns a colour word into the AIColor that UV art is painted with. Two words give four-colour
 * process values without asking the host; any other word starts a search through the document's
 * custom colours, which reuses a matching definition or creates one under the first free name. A
 * colour created here is also handed back through temporarySpot, so the caller can tell it from
 * one that was found.
 */
#include "prepress/uv/uv_color.h"

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr ASErr kNameNotFound = PEXA_FOURCC('N', 'A', 'M', '?');

constexpr AICustomColor kUvSpot{kCustomFourColor, {1, 0, 0, 0}, kCustomSpotColor};

bool IsUvSpot(const AICustomColor& c) {
  return c.kind == kUvSpot.kind && c.values[0] == 1 && c.values[1] == 0 && c.values[2] == 0 && c.values[3] == 0 &&
         c.flag == kUvSpot.flag;
}

AIColor Process(double cyan, double black) {
  AIColor color{};
  color.kind = kFourColor;
  color.c.f = {cyan, 0, 0, black};
  return color;
}

}  // namespace

AIColor ResolveUvColor(const CraftSuites& suites, const std::string& word, AICustomColorHandle& temporarySpot) {
  if (word == "cyan") return Process(1, 0);
  if (word == "black") return Process(0, 1);
  const AICustomColorSuite* colors = suites.CustomColor();
  std::string name = "UV";
  AICustomColorHandle spot = nullptr;
  for (int counter = 1;;) {
    HostString host(name);
    AICustomColorHandle found = nullptr;
    const ASErr code = HostCall(colors, &AICustomColorSuite::GetCustomColorByName, host.get(), &found);
    // An unused name ends the search, and the creation below takes that same name. If UV and UV
    // (2) exist with other definitions, counter reaches 3 and UV (3) is created.
    if (code == kNameNotFound || (code == kNoErr && found == nullptr)) break;
    ThrowIfSdkError(code, "查找 UV 专色");
    AICustomColor definition{};
    ThrowIfSdkError(HostCall(colors, &AICustomColorSuite::GetCustomColor, found, &definition), "读取 UV 专色定义");
    if (IsUvSpot(definition)) {
      spot = found;
      break;
    }
    RequireOrThrow(counter < kMaxUvSpotNames, "UV 专色名称过多");
    ++counter;
    name = "UV (" + std::to_string(counter) + ")";
  }
  if (spot == nullptr) {
    HostString host(name);
    ThrowIfSdkError(HostCall(colors, &AICustomColorSuite::NewCustomColor, &kUvSpot, host.get(), &spot), "新建 UV 专色");
    RequireOrThrow(spot != nullptr, "UV 专色未创建");
    temporarySpot = spot;
  }
  AIColor color{};
  color.kind = kCustomColor;
  color.c.c.color = spot;
  color.c.c.tint = 0;
  return color;
}

}  // namespace pexa
