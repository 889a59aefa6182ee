#include "artwork/art/art_state.h"

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

int16_t ReadArtType(const AIArtSuite* artSuite, AIArtHandle art) {
  int16_t type = 0;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtType, art, &type), "读取对象类型失败");
  return type;
}

int32_t ReadArtStateFlags(const AIArtSuite* artSuite, AIArtHandle art) {
  int32_t attr = 0;
  ThrowIfSdkError(HostCall(artSuite, &AIArtSuite::GetArtUserAttr, art, kArtStateMask, &attr), "读取对象状态失败");
  return attr & kArtStateMask;
}

}  // namespace pexa
