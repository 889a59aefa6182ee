// Reading a "Show Overlay" payload with the lenient raw readers: every nested object is an item,
// keys are found anywhere inside it. Numbers that are not finite count as absent.
#include <cmath>
#include <string>
#include <vector>

#include "core/raw_json/raw_json.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/overlay/overlay_state.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {

// Counted in levels below the outermost object, which itself is level 0.
constexpr size_t kMaxItemNesting = 32;
constexpr char kNoItems[] = "Overlay payload has no drawable items";

bool IsViewSpaceName(const std::string& text) { return text == "view" || text == "screen" || text == "viewport"; }

// "coordinateSpace" wins over "space". Once either is read, the fallback no longer counts: an
// unknown name, or "View" with a capital, gives false even when the fallback is true.
bool ReadSpace(const std::string& text, bool fallback) {
  std::string space;
  if (ReadRawJsonString(text, "coordinateSpace", &space) || ReadRawJsonString(text, "space", &space)) {
    return IsViewSpaceName(space);
  }
  return fallback;
}

// Leaves *out alone when it returns false, so an optional field keeps the default of its struct,
// such as a width of 1.
bool Number(const std::string& item, const char* key, double* out) {
  double value = 0;
  if (!ReadRawJsonNumber(item, key, &value) || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// A missing or unreadable colour changes neither *out nor *set, so the default colour stays and no
// fill or background is switched on by it.
void Color(const std::string& item, const char* key, AIRGBColor* out, bool* set = nullptr) {
  std::string text;
  AIRGBColor color{};
  if (ReadRawJsonString(item, key, &text) && ParseHexColor16(text, color)) {
    *out = color;
    if (set != nullptr) *set = true;
  }
}

}  // namespace

// Keeps a stack of the open braces' offsets. In {"a":{}} the inner brace opens at 5 and closes at
// 6 with two braces open, giving (5, 2); the outer one, closing at 7, is only remembered.
std::vector<std::pair<size_t, size_t>> SplitOverlayItems(std::string_view payload) {
  std::vector<std::pair<size_t, size_t>> items;
  std::vector<size_t> open;
  size_t outerStart = 0, outerEnd = 0;
  bool outer = false;
  for (size_t i = 0; i < payload.size(); ++i) {
    const char c = payload[i];
    if (c == '"') {
      // Without this skip, a label such as "a}b" would close its item early. An unterminated
      // string runs to the end of the payload.
      for (++i; i < payload.size() && payload[i] != '"'; ++i)
        if (payload[i] == '\\') ++i;
      continue;
    }
    if (c == '{') {
      if (open.empty()) outerStart = i;
      open.push_back(i);
    } else if (c == '}' && !open.empty()) {
      if (open.size() == 1) {
        outerEnd = i;
        outer = true;
      } else if (open.size() - 1 <= kMaxItemNesting) {
        items.emplace_back(open.back(), i - open.back() + 1);
      }
      // Popped even when the object was too deep to be recorded; otherwise the braces after it
      // would pair up wrongly.
      open.pop_back();
    }
  }
  // Lets a payload be a single bare item: {"type":"text"} holds no nested object and is returned
  // whole as (0, 15).
  if (items.empty() && outer) items.emplace_back(outerStart, outerEnd - outerStart + 1);
  return items;
}

// Empties the lists first, so a refused payload leaves no old items behind; the shown flag is left
// to the caller. An item that lacks its type or a required field is passed over without refusing
// the rest.
bool ParseOverlaySpec(const std::string& payload, std::string& error) {
  OverlayState& o = ToolsRun().overlay;
  const bool fallback = ReadSpace(payload, false);
  o.lines.clear();
  o.rects.clear();
  o.texts.clear();
  for (const auto& [offset, length] : SplitOverlayItems(payload)) {
    const std::string item = payload.substr(offset, length);
    std::string type;
    if (!ReadRawJsonString(item, "type", &type)) continue;
    const bool inView = ReadSpace(item, fallback);
    if (type == "line") {
      OverlayLine line;
      line.inView = inView;
      // All four coordinates are required; what follows is optional and falls back to the struct's
      // defaults.
      if (!(Number(item, "x1", &line.x1) && Number(item, "y1", &line.y1) && Number(item, "x2", &line.x2) &&
            Number(item, "y2", &line.y2)))
        continue;
      Number(item, "width", &line.width);
      Color(item, "color", &line.color);
      ReadRawJsonBool(item, "dashed", &line.dashed);
      o.lines.push_back(line);
    } else if (type == "rect") {
      OverlayRect rect;
      rect.inView = inView;
      if (!(Number(item, "left", &rect.left) && Number(item, "top", &rect.top) && Number(item, "right", &rect.right) &&
            Number(item, "bottom", &rect.bottom)))
        continue;
      Number(item, "width", &rect.width);
      Color(item, "color", &rect.color);
      ReadRawJsonBool(item, "dashed", &rect.dashed);
      // The first key present decides, even if its colour cannot be read: with a bad "fill" and a
      // good "background", the background is not tried.
      for (const char* key : {"fill", "background", "bg"}) {
        if (FindRawJsonKey(item, key) == nullptr) continue;
        Color(item, key, &rect.fillColor, &rect.filled);
        break;
      }
      // Read after the colours so that it has the last word: false keeps only the outline despite
      // a fill colour, and true without a colour fills with the default blue.
      ReadRawJsonBool(item, "filled", &rect.filled);
      o.rects.push_back(rect);
    } else if (type == "text") {
      OverlayText text;
      text.inView = inView;
      if (!(Number(item, "x", &text.x) && Number(item, "y", &text.y) && ReadRawJsonString(item, "text", &text.text) &&
            !text.text.empty()))
        continue;
      Number(item, "size", &text.size);
      Number(item, "padding", &text.padding);
      Color(item, "color", &text.color);
      for (const char* key : {"background", "bg"}) {
        if (FindRawJsonKey(item, key) == nullptr) continue;
        Color(item, key, &text.background, &text.hasBackground);
        break;
      }
      o.texts.push_back(text);
    }
  }
  // One drawable item is enough for the payload to be accepted.
  if (o.lines.empty() && o.rects.empty() && o.texts.empty()) {
    error = kNoItems;
    return false;
  }
  return true;
}

}  // namespace pexa
