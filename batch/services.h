// What the batch folder offers plugin/: the entry points of the batch artwork selectors. None is
// built yet, so their rows in the selector table carry no handler and nothing is declared here.
#pragma once

namespace pexa {}  // namespace pexa
