// "AI Context Suite": the app-context stack, with switches that make a push or pop fail.
#pragma once
#include <vector>

#include "sdk/sp_basic.h"

namespace simhost {

struct AppContextStack {
  std::vector<int> stack;  // ids of pushed contexts, innermost last
  int nextId = 1;
  int pushes = 0;
  int pops = 0;
  ASErr pushFailure = 0;  // the next pushes answer this code while nonzero
  ASErr popFailure = 0;   // the next pops answer this code while nonzero (and pop nothing)
};

}  // namespace simhost
