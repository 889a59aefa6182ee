#include "host_services/host_ui/state.h"

namespace pexa {

NativeUiState& NativeUi() {
  static NativeUiState state;
  return state;
}

}  // namespace pexa
