// "SP Blocks Suite": memory blocks with a count of what is still allocated.
#pragma once
#include <cstddef>
#include <map>

namespace simhost {

struct Blocks {
  ~Blocks();
  std::map<void*, size_t> live;
  size_t allocated = 0;
  size_t freed = 0;
};

}  // namespace simhost
