// Lenient field readers for the payloads of the older selectors: a key is found by text search
// and its value read in place. Nothing throws; a field that cannot be read counts as absent, so
// the caller's default applies. Positions point into the caller's text, which must outlive them.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pexa {

// Locators. The result points just after the ':' that follows the quoted key, or is null.
const char* FindRawJsonKey(const std::string& text, const char* key);
// As FindRawJsonKey, counting only occurrences whose opening quote lies at `depth` (members of
// the root object are at depth 1). One forward pass over the text, whatever the payload size.
const char* FindRawJsonKeyAtDepth(const std::string& text, const char* key, int depth);
// Brace depth before `position`: braces outside string literals, never below 0.
bool BraceDepthAt(const std::string& text, size_t position, int depth);
// First position at or after p that is not a space, tab, CR or LF; null stays null.
const char* SkipJsonBlanks(const char* p);

// strtod as in the C locale, whatever locale the host process has set.
double StrtodC(const char* p, char** end);

// Typed readers: true and the value stored when the field is found and readable.
bool ReadRawJsonBool(const std::string& text, const char* key, bool* out);
bool ReadRawJsonBoolAtDepth(const std::string& text, const char* key, int depth, bool* out);
// The C conversion in the C locale: "+1", "inf", "nan" and hexadecimal forms are accepted and
// nothing is range-limited; callers clamp or refuse values themselves.
bool ReadRawJsonNumber(const std::string& text, const char* key, double* out);
bool ReadRawJsonNumberAtDepth(const std::string& text, const char* key, int depth, double* out);
// `out` is cleared once the value is seen to start with a quote, so a literal that fails to
// decode leaves its partial text behind.
bool ReadRawJsonString(const std::string& text, const char* key, std::string* out);
bool ReadRawJsonStringAtDepth(const std::string& text, const char* key, int depth, std::string* out);
bool ReadRawJsonStringAnyOf(const std::string& text, int depth, const char* const* keys, size_t count,
                            std::string* out);
// The value's text from its opening bracket to the matching one, inclusive.
bool ReadRawJsonArrayText(const std::string& text, const char* key, std::string* out);
bool ReadRawJsonObjectText(const std::string& text, const char* key, int depth, std::string* out);
bool ReadRawJsonObjectAnyOf(const std::string& text, int depth, const char* const* keys, size_t count,
                            std::string* out);
// Every string literal inside the key's array, nested ones and keys included, in text order.
bool ReadRawJsonStringArray(const std::string& text, const char* key, std::vector<std::string>* out);
// p must point at a double quote of a NUL-terminated text; `end` gets the position after the
// closing quote.
bool ReadJsonStringLiteralAt(const char* p, std::string* out, const char** end);
// The text of every '{'...'}' group that starts at brace depth 0, in order.
void SplitTopLevelObjects(const std::string& text, std::vector<std::string>* out);

}  // namespace pexa
