// Faults of the Art suite's duplication of text frames that a test switches on (a Host service):
// a duplicate that stays threaded to its source's story, and a duplicate with one character
// given another font. Off by default; the Art suite applies them to each text frame it
// duplicates.
#pragma once
#include <cstddef>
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

  void Apply(Document& doc, ArtId source, ArtId duplicate) const;
};

}  // namespace simhost
