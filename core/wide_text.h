// UTF-8 <-> WCHAR text for Windows calls (UTF-16 on Windows, UTF-32 where WCHAR is 32-bit).
#pragma once
#include <string>
#include <string_view>

namespace pexa {

// Malformed UTF-8 becomes U+FFFD.
std::wstring ToWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string FromWide(std::wstring_view wide);

}  // namespace pexa
