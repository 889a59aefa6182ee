// Callers, selectors and the message record of each caller the plug-in handles.
#pragma once
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceStartupSelector "Startup"
#define kSPInterfaceShutdownSelector "Shutdown"
#define kCallerAITool "AI Tool"
#define kCallerAITimer "AI Timer"
#define kCallerAINotifier "AI Notifier"
#define kCallerAIMenu "AI Menu"
#define kCallerAIPluginGroup "AI Plugin Group"
#define kCallerAIAnnotation "AI Annotation"
#define kCallerAIScriptMessage "AI Script Message Caller"
#define kSelectorAIDrawAnnotation "AI Draw"
#define kSelectorAIInvalidateAnnotation "AI Invalidate"

typedef struct AIToolOpaque* AIToolHandle;
typedef struct AITimerOpaque* AITimerHandle;
typedef struct AINotifierOpaque* AINotifierHandle;
typedef struct AIAnnotatorOpaque* AIAnnotatorHandle;
typedef struct AIMenuItemOpaque* AIMenuItemHandle;
typedef struct AIPluginGroupOpaque* AIPluginGroupHandle;
typedef struct AIArtOpaque* AIArtHandle;
typedef struct AIPortOpaque* AIPortRef;
typedef struct AIDocumentViewOpaque* AIDocumentViewHandle;

typedef struct AIRealPoint {
  double h;
  double v;
} AIRealPoint;

// Script message: the request arrives in `input`; the reply replaces the content of `output`.
typedef struct AIScriptMessage {
  SPMessageData d;
  AIUnicodeStringHandle input;
  AIUnicodeStringHandle output;
} AIScriptMessage;

// Tool message: a mouse event of one of the plug-in's tools, in artwork coordinates.
typedef struct AIToolMessage {
  SPMessageData d;
  AIToolHandle tool;
  AIRealPoint cursor;
  double pressure;
  uint32_t modifiers;  // kToolModifier* bits
  int32_t clickCount;
} AIToolMessage;

enum {
  kToolModifierShift = 1u << 0,
  kToolModifierControl = 1u << 1,
  kToolModifierOption = 1u << 2,
};

typedef struct AITimerMessage {
  SPMessageData d;
  AITimerHandle timer;
} AITimerMessage;

typedef struct AINotifierMessage {
  SPMessageData d;
  AINotifierHandle notifier;
  const char* type;    // the notifier type the plug-in subscribed to
  const void* notifyData;
} AINotifierMessage;

typedef struct AIMenuMessage {
  SPMessageData d;
  AIMenuItemHandle menuItem;
} AIMenuMessage;

// Annotation message: the host asks the annotator to draw or to invalidate its area.
typedef struct AIAnnotatorMessage {
  SPMessageData d;
  AIAnnotatorHandle annotator;
  AIDocumentViewHandle view;
  AIPortRef port;
  void* drawer;  // the annotator drawer of this draw request
  double invalidationRect[4];
} AIAnnotatorMessage;

// Plugin-group message: a notification about art of one of the plug-in's plugin groups.
typedef struct AIPluginGroupMessage {
  SPMessageData d;
  AIPluginGroupHandle entry;
  AIArtHandle art;
  int32_t code;
  int32_t time;
} AIPluginGroupMessage;

#ifdef __cplusplus
}
#endif
