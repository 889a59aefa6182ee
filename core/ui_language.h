// The run's UI language flag and the choice between a text's Chinese and English forms.
#pragma once

namespace pexa {

// English when true; Chinese (the default, and each new run's) when false. Written by the locale
// loader; kept in core's record of the run (core/core_run.cpp).
void SetUiEnglish(bool english);
bool UiIsEnglish();

// Note the order: the Chinese text comes first.
// By value, so a caller that passes temporaries never holds a dangling reference.
template <class Text>
Text PickUiText(const Text& chinese, const Text& english) {
  return UiIsEnglish() ? english : chinese;
}
inline const char* PickUiText(const char* chinese, const char* english) {
  return UiIsEnglish() ? english : chinese;
}
inline const wchar_t* PickUiText(const wchar_t* chinese, const wchar_t* english) {
  return UiIsEnglish() ? english : chinese;
}

}  // namespace pexa
