#include "simhost/suites/unimplemented.h"

namespace simhost {

ASErr UnimplementedFunction() { return kUnimplementedCode; }

}  // namespace simhost
