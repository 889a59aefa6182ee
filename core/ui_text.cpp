/*
 * Stores the language choice in a file-local flag, initially false.
 */
#include "core/ui_text.h"

namespace pexa {
namespace {
bool uiEnglish = false;
}

void SetUiEnglish(bool english) { uiEnglish = english; }
bool UiIsEnglish() { return uiEnglish; }

}  // namespace pexa
