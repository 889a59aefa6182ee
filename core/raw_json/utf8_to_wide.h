// UTF-8 to wide text through a host Unicode string, for the older selectors' texts.
#pragma once
#include <string>
#include <string_view>

namespace pexa {

// One wide character per UTF-16 unit the host makes of the bytes. The empty text needs no host
// call; when no host string can be made the result is empty, since these readers never throw.
std::wstring Utf8ToWide(std::string_view text);

}  // namespace pexa
