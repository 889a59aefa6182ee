// The one canvas interaction of a run and the process-wide values beside it, shared by the
// Interactive Scene service and the interaction lifecycle (start-up, watchdogs, Escape).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "platform/win32.h"
#include "sdk/ai_messages.h"
#include "sdk/suites/ai_document.h"
#include "tools/scene/scene_items.h"
#include "tools/services.h"

namespace pexa {

inline constexpr char kInteractiveToolName[] = "Pexa Interactive";
inline constexpr char kHostSelectionToolName[] = "Adobe Select Tool";
inline constexpr size_t kMaxFinishedInteractions = 32;

struct InteractionSession {
  std::string sessionId;
  std::string state = "idle";
  std::string reason;
  std::string pendingError;
  SceneDefinition scene;
  ScenePoints points;
  std::vector<SceneItem> items;
  JsonValue liveObject;
  AIDocumentHandle document = nullptr;
  AIDocumentViewHandle view = nullptr;
  std::string previousTool;
  int32_t step = 0;
  int32_t revision = 0;
  int32_t created = 0;
  uint32_t lastSeen = 0;
  uint32_t leaseMs = 0;
  bool cursorKnown = false;
  bool snapped = false;
  bool shiftHeld = false;
  ScenePoint rawCursor;
};

struct InteractionRunState {
  InteractionSession session;
  // Ended sessions' states with geometry by id, and the ids in the order first archived.
  std::map<std::string, JsonValue> finished;
  std::vector<std::string> finishedOrder;
  bool ready = false;
  bool eventsAvailable = false;
  int32_t toolSuiteVersion = 0;
  std::string startupError;
  bool escapePressed = false;
  bool restoringTool = false;
  AIToolHandle tool = nullptr;
  AIAnnotatorHandle annotator = nullptr;
  AITimerHandle timer = nullptr;
  std::vector<AINotifierHandle> notifiers;
  HHOOK escapeHook = nullptr;
};

InteractionRunState& Interaction();

// "collecting" or "regionReady".
bool IsLiveState(const std::string& state);
JsonValue BuildInteractionState(bool includeGeometry);
void ArchiveFinishedInteraction();
// Pushes the state without geometry to the panels when the library is loaded; failures only log.
void PostInteractionEvent();
// Escape observer on the host's UI thread; installing clears escapePressed, so does removing.
void InstallEscapeHook();
void RemoveEscapeHook();

}  // namespace pexa
