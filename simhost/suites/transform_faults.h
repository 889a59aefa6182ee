// A fault hook of the Transform Art suite: the k-th transform from now (1 the next) answers
// `code` and changes nothing; 0 switches it off.
#pragma once
#include "sdk/sp_basic.h"

namespace simhost {

struct TransformFaults {
  int failAt = 0;
  int calls = 0;
  ASErr code = 0;
};

}  // namespace simhost
