// "AI Tool Suite": the host's tools and the selected tool.
#pragma once
#include "sdk/ai_messages.h"  // AIToolHandle
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIToolSuite "AI Tool Suite"
enum {
  kAIToolSuiteVersion16 = 16,
  kAIToolSuiteVersion17 = 17,
  kAIToolSuiteVersion18 = 18,
  kAIToolSuiteVersion19 = 19,
};

// Positions of the functions the plug-in calls (0-based).
enum {
  kAIToolAddPosition = 0,  // add a tool; the record's form depends on the version
  kAIToolGetSelectedPosition = 6,
  kAIToolSetSelectedPosition = 7,
  kAIToolGetNumberPosition = 12,
  kAIToolSetTitlePosition = 15,
  kAIToolSetTooltipPosition = 17,
  kAIToolGetSelectedNamePosition = 27,  // versions 17 to 19
  kAIToolGetSelectedNamePositionV16 = 29,
  kAIToolSetSelectedByNamePosition = 33,  // versions 17 to 19
  kAIToolSetSelectedByNamePositionV16 = 32,
};

// A tool's number, and the value of the grouping fields that asks for a new group or tool set.
typedef int16_t AIToolType;
enum { kAIToolNewGroup = -2 };

// The record passed to position 0 on version 19. The strings are borrowed for the call.
typedef struct AIAddToolDataV19 {
  AIUnicodeStringHandle title;    // 0
  AIUnicodeStringHandle tooltip;  // 8
  int32_t iconId;                 // 16: icon resource for light themes, 0 for none
  int32_t darkIconId;             // 20: icon resource for dark themes, 0 for none
  AIToolType sameGroupAs;         // 24: tool number to group with, or kAIToolNewGroup
  AIToolType sameToolsetAs;       // 26: tool number to share a tool set with, or kAIToolNewGroup
  uint8_t trailing;               // 28: always 2
} AIAddToolDataV19;

// The record passed to position 0 on versions 16 to 18; texts in the platform encoding,
// borrowed for the call. Version 18 reads the trailing byte; 16 and 17 end before it.
typedef struct AIAddToolDataV16 {
  const char* title;         // 0
  const char* tooltip;       // 8
  int32_t reserved;          // 16: 0
  int32_t iconId;            // 20
  int32_t darkIconId;        // 24
  AIToolType sameGroupAs;    // 28
  AIToolType sameToolsetAs;  // 30
  uint8_t trailing;          // 32: 2, version 18 only
} AIAddToolDataV16;

enum { kAIAddToolDataTrailing = 2 };

// Argument forms by position. Version 19 takes titles and tooltips as host strings (copied, not
// kept); the older versions as platform text. A selected tool's name stays valid until the
// selection changes.
typedef ASErr (*AIToolAddToolFn)(SPPluginRef self, const char* name, const void* data, int32_t options,
                                 AIToolHandle* tool);
typedef ASErr (*AIToolGetSelectedFn)(AIToolHandle* tool);
typedef ASErr (*AIToolSetSelectedFn)(AIToolHandle tool);
typedef ASErr (*AIToolGetNumberFn)(AIToolHandle tool, AIToolType* number);
typedef ASErr (*AIToolSetTextV19Fn)(AIToolHandle tool, AIUnicodeStringHandle text);
typedef ASErr (*AIToolSetTextFn)(AIToolHandle tool, const char* text);
typedef ASErr (*AIToolGetSelectedNameFn)(const char** name);
typedef ASErr (*AIToolSetSelectedByNameFn)(const char* name);

#ifdef __cplusplus
}
#include <cstddef>
static_assert(offsetof(AIAddToolDataV19, darkIconId) == 20 && offsetof(AIAddToolDataV19, trailing) == 28);
static_assert(offsetof(AIAddToolDataV16, reserved) == 16 && offsetof(AIAddToolDataV16, sameToolsetAs) == 30 &&
              offsetof(AIAddToolDataV16, trailing) == 32);
#endif
