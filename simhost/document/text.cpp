#include "simhost/document/text.h"

#include <algorithm>

namespace simhost {

CharStyle Resolve(const CharFeatures& f) {
  CharStyle s;
#define PEXA_RESOLVE(m) \
  if (f.m) s.m = *f.m;
  PEXA_CHAR_ATTRIBUTES(PEXA_RESOLVE)
#undef PEXA_RESOLVE
  // Leading left unassigned follows the size.
  if (!f.leading) s.leading = s.fontSize * 1.2;
  return s;
}

void Story::Insert(size_t at, std::u16string_view units, const CharFeatures& features) {
  at = std::min(at, text.size());
  ParaFeatures para = paras.empty() ? ParaFeatures{} : paras[at > 0 ? at - 1 : 0];
  text.insert(at, units);
  chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(at), units.size(), features);
  paras.insert(paras.begin() + static_cast<std::ptrdiff_t>(at), units.size(), para);
}

void Story::Erase(size_t from, size_t to) {
  to = std::min(to, text.size());
  if (from >= to) return;
  text.erase(from, to - from);
  chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(from), chars.begin() + static_cast<std::ptrdiff_t>(to));
  paras.erase(paras.begin() + static_cast<std::ptrdiff_t>(from), paras.begin() + static_cast<std::ptrdiff_t>(to));
}

void Story::Paragraph(size_t at, size_t* start, size_t* end) const {
  at = std::min(at, text.size());
  size_t s = at;
  while (s > 0 && !EndsParagraph(text[s - 1])) --s;
  size_t e = at;
  while (e < text.size() && !EndsParagraph(text[e])) ++e;
  if (e < text.size()) ++e;
  *start = s;
  *end = e;
}

}  // namespace simhost
