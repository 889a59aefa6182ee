// "AI Plugin Group Suite": plug-in groups, whose plugin art (art type 10) a plug-in keeps up to
// date. A plugin art holds a data block of the plug-in's bytes, an edit group (what the user
// edits) and a result group (what the art shows). The host tells the group's plug-in about edits
// with "AI Plugin Group" messages (sdk/ai_messages.h): "AI Notify Edits" while art of the edit or
// result group changes, and "AI Update" when the art must be rebuilt.
#pragma once
#include <stddef.h>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPluginGroupSuite "AI Plugin Group Suite"
enum {
  kAIPluginGroupSuiteVersion = 6,
  kAIPluginGroupSuiteCount6 = 12,
};

// The "code" of an "AI Notify Edits" message: what changed.
enum {
  kAIAttachOperationCode = PEXA_FOURCC('A', 'T', 'C', 'H'),  // the art was attached to the group
  kAIEditOperationCode = PEXA_FOURCC('E', 'D', 'I', 'T'),    // art of its edit or result group changed
};
// The "time" of an "AI Notify Edits" message.
enum {
  kAIBeforeOperationTime = PEXA_FOURCC('B', 'E', 'F', 'R'),
  kAIAfterOperationTime = PEXA_FOURCC('A', 'F', 'T', 'R'),
};
// The answer to "AI Notify Edits" that keeps the art valid: no "AI Update" follows the edit.
enum { kAIPluginGroupValidCode = PEXA_FOURCC('V', 'A', 'L', 'D') };

typedef struct AIAddPluginGroupData {
  int32_t major;
  int32_t minor;
  const char* desc;  // UTF-8
} AIAddPluginGroupData;

// The version-6 layout (every position fixed by sdk/).
typedef struct AIPluginGroupSuite {
  // 0: registers a group named `name` (UTF-8, unique among the host's groups); 'PARM' for a name
  // in use or null arguments.
  ASErr (*AddAIPluginGroup)(SPPluginRef self, const char* name, const AIAddPluginGroupData* data, int32_t options,
                            AIPluginGroupHandle* entry);
  // 1: the data block's length in bytes; 'PARM' for art that is not plugin art.
  ASErr (*GetPluginArtDataCount)(AIArtHandle art, size_t* count);
  // 2: the data block's new length (new bytes are 0).
  ASErr (*SetPluginArtDataCount)(AIArtHandle art, size_t count);
  // 3: `count` bytes from `index` into `data`; 'PARM' past the end.
  ASErr (*GetPluginArtDataRange)(AIArtHandle art, void* data, size_t index, size_t count);
  // 4: `count` bytes of `data` at `index`; 'PARM' past the end.
  ASErr (*SetPluginArtDataRange)(AIArtHandle art, const void* data, size_t index, size_t count);
  // 5: the group the art belongs to (null when none).
  ASErr (*GetPluginArtPluginGroup)(AIArtHandle art, AIPluginGroupHandle* entry);
  // 6: attaches the art to a group; the group hears "AI Notify Edits" with kAIAttachOperationCode.
  ASErr (*SetPluginArtPluginGroup)(AIArtHandle art, AIPluginGroupHandle entry);
  ASErr (*GetPluginArtEditArt)(AIArtHandle art, AIArtHandle* editArt);      // 7
  ASErr (*GetPluginArtResultArt)(AIArtHandle art, AIArtHandle* resultArt);  // 8
  // 9: the update is complete: the art is no longer marked for an "AI Update".
  ASErr (*MarkPluginArtClean)(AIArtHandle art, ASBoolean clean);
  SPSuiteFn reserved10_11[2];
} AIPluginGroupSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIPluginGroupSuite) == kAIPluginGroupSuiteCount6 * sizeof(SPSuiteFn));
#endif
