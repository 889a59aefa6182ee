// The values of the control bar's controls: the numbers typed into a number field or a numeric
// action, and how a value is stored back into the current configuration and announced
// ("controlChanged", "parameterChanged"). Every entry point that takes a control index checks it
// against the current configuration and the kinds it expects, else "Unknown control", so a
// window outliving its configuration reads nothing past it. Refusals throw their messages and
// store nothing.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kControlTextUnits = 95;  // what is read of an edit's text

// The control at `index` of the current configuration when its type is one of `types` (any type
// when empty); "Unknown control" otherwise.
const JsonValue& RequireBarControl(size_t index, std::initializer_list<std::string_view> types = {});
// RequireBarControl for a control the user works: the owner's lease alive ("Native client lease
// expired; reconnect the panel") and the control enabled ("Control is disabled").
const JsonValue& RequireUsableBarControl(size_t index, std::initializer_list<std::string_view> types = {});

// Whether two control values are one value: the same JSON text.
bool SameControlValue(const JsonValue& a, const JsonValue& b);
// The position of the first of the control's "options" whose value is its stored "value"; -1
// when none is.
int ChosenOptionIndex(const JsonValue& control);

// The number a number field's text stands for: its first kControlTextUnits units read in the
// classic locale within the control's limits ("Enter a valid number", "Number is outside the
// allowed range", "Control requires an integer").
JsonValue NumberControlValueFromText(const JsonValue& control, const std::u16string& text);
// Stores the value the user gave a toggle, select or number unless it equals the stored one:
// raises the revision, marks the values pending and publishes "controlChanged".
void StoreControlInput(size_t index, const JsonValue& value);

// The number a numeric action's edit text stands for: trailing blanks and the control's "unit"
// removed, then read as a number field is, with messages in the UI language.
JsonValue ActionControlValueFromText(const JsonValue& control, std::u16string text);

// Queues action control `index`'s command with `value` and stores the value (no event).
void ApplyActionControlValue(size_t index, const JsonValue& value);

// Stores a value unless it equals the stored one; raises the revision; with publish announces
// "parameterChanged".
void SetControlValue(size_t index, const JsonValue& value, bool publish);

}  // namespace pexa
