/*
 * Binds each request item to exactly one selected frame, or fails the whole request. All frames
 * are read once up front, then every item is compared with those readings by text, bounds and
 * name, cheapest first. Only a frame that matched goes through the editability and story checks,
 * and its length is then read again.
 */
#include "text/frames/text_targets.h"

#include <algorithm>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "platform/utf8.h"
#include "text/frames/text_frames.h"

namespace pexa {

std::vector<TextTarget> CaptureTextTargets(const AIArtSuite* art, const AITextFrameSuite* textFrames,
                                           const std::vector<AIArtHandle>& selectedFrames, const JsonValue& items) {
  RequireOrThrow(items.kind == JsonKind::kArray && !items.items.empty() && items.items.size() <= kMaxTextTargets,
                 "Invalid text target list");
  // Every selected frame is read, also those no item names.
  struct Seen {
    std::string text;
    TextBounds bounds;
  };
  std::vector<Seen> seen;
  seen.reserve(selectedFrames.size());
  for (AIArtHandle frame : selectedFrames) seen.push_back({ReadFrameText(textFrames, frame), ReadTextBounds(art, frame)});

  std::vector<TextTarget> targets;
  for (const JsonValue& item : items.items) {
    RequireOnlyKeys(item, "text|name|bounds|ranges");
    const std::string text = AsJsonString(RequireMember(item, "text"));
    RequireOrThrow(text.size() <= kMaxTargetTextBytes, "Text snapshot exceeds 8192 bytes");
    AIArtHandle matched = nullptr;
    for (size_t i = 0; i < selectedFrames.size(); ++i) {
      if (seen[i].text != text) continue;
      if (!TextBoundsMatch(seen[i].bounds, RequireMember(item, "bounds"))) continue;
      if (!TextNameMatches(art, selectedFrames[i], item)) continue;
      // The search goes on after a match, so two frames that fit the same item are an error and
      // the first does not silently win.
      RequireOrThrow(matched == nullptr, "Ambiguous text snapshot; select distinct frames");
      matched = selectedFrames[i];
    }
    RequireOrThrow(matched != nullptr, "Selected text/bounds changed");
    // Two items may not resolve to one frame, or it would appear twice in the targets.
    RequireOrThrow(std::none_of(targets.begin(), targets.end(), [&](const TextTarget& t) { return t.art == matched; }),
                   "Duplicate text target");
    CheckTextEditable(art, matched);
    CheckTextFrameKind(textFrames, matched);
    const int32_t size = GetFrameTextRange(textFrames, matched).GetSize();
    std::u16string units = pexa_utf8::Utf8ToUtf16(text);
    // Compares UTF-16 units, not bytes: "é" is two bytes in the item but one unit in the frame.
    // Offsets into units therefore line up with the frame's own.
    RequireOrThrow(static_cast<int64_t>(units.size()) == size, "Text snapshot encoding changed");
    // Keeps a pointer into items, so the parsed request must outlive the returned targets.
    targets.push_back({matched, &item, size, std::move(units)});
  }
  return targets;
}

}  // namespace pexa
