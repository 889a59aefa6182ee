/*
 * Keeps one language flag, false until SetUiEnglish changes it.
 */
#include "core/ui_language.h"

namespace pexa {
namespace {
bool uiEnglish = false;
}

void SetUiEnglish(bool english) { uiEnglish = english; }
bool UiIsEnglish() { return uiEnglish; }

}  // namespace pexa
