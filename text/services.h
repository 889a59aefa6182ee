// What the text folder offers plugin/: the entry points of the text selectors (OCR placement,
// text operations, find, search and replace). None is built yet, so their rows in the selector
// table carry no handler and nothing is declared here.
#pragma once

namespace pexa {}  // namespace pexa
