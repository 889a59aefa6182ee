#include "simhost/suites/duplicate_faults.h"

namespace simhost {

void DuplicateFaults::Apply(Document& doc, ArtId source, ArtId duplicate) const {
  const Art* copy = doc.art(duplicate);
  if (copy == nullptr || copy->kind() != ArtKind::TextFrame) return;
  if (keepTextThreaded) doc.Thread(duplicate, source);
  if (changeFont) {
    Story* story = doc.story(doc.art(duplicate)->text.story);
    if (story != nullptr && changeFont->index < story->chars.size())
      story->chars[changeFont->index].font = changeFont->font;
  }
}

}  // namespace simhost
