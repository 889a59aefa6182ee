// Faults of the Art suite's duplication that a test switches on (a Host service), so that the
// checks of working copies are seen to catch them: a text duplicate that stays threaded to its
// source's story or has one character in another font, a duplicate that shares a child with its
// source, one shifted as a whole and one with a moved handle; and whatever else a test has
// happen just after a duplicate is made. Off by default; the Art suite
// applies them to each duplicate it makes.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "simhost/document/document.h"

namespace simhost {

struct DuplicateFaults {
  // The duplicate of an area or path frame joins its source's story just after it (point text
  // cannot be threaded and is left alone).
  bool keepTextThreaded = false;
  struct CharacterFont {
    size_t index = 0;  // a UTF-16 unit of the duplicate's story; none past its end
    std::string font;
  };
  std::optional<CharacterFont> changeFont;
  // The duplicate's last child is its source's own (a container without children is left alone).
  bool shareLastChild = false;
  // Every anchor and handle of every path in the duplicate moves by this.
  Point shift{0, 0};
  // The out handle of the first anchor of the duplicate's first path moves by this.
  Point outHandleShift{0, 0};
  // Runs once a duplicate is made, for what happens meanwhile outside the plug-in (another hand
  // changing the source, time passing); given the document and the source.
  std::function<void(Document&, ArtId)> afterDuplicate;

  void Apply(Document& doc, ArtId source, ArtId duplicate) const;
};

}  // namespace simhost
