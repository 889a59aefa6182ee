// The texts Replace Text writes: one text for every match ("simple"), a list used in turn
// ("cycle"), or a text assembled per match from numbers, letters and fixed pieces ("sequence").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pexa {

struct ReplaceListItem {
  std::string type;   // "number", "letter" or "text"; others add nothing
  std::string value;  // empty when absent
};

// Every top-level object of "replaceList" that has a "type"; false when none (or no list).
bool ParseReplaceList(const std::string& payload, std::vector<ReplaceListItem>* out);
// Leading blanks, an optional sign, decimal digits; 0 without a digit. Saturates at the int32 range.
int32_t ParseLenientInt(const std::string& text);
// The sequence text of the n-th match (from 0), or "Error: Invalid starting letter".
std::string MakeSequenceText(const std::vector<ReplaceListItem>& list, int32_t n);
// The replacement of the n-th match in reading order, as UTF-16.
std::u16string MakeReplacement(const std::string& mode, const std::string& replaceString,
                               const std::vector<std::string>& replaceArr, const std::vector<ReplaceListItem>& list,
                               int32_t n);

}  // namespace pexa
