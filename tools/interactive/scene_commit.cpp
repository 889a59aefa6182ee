#include "tools/interactive/scene_commit.h"

#include <exception>
#include <stdexcept>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_undo.h"
#include "tools/interactive/annotation_art.h"
#include "tools/interactive/interaction_session.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {

constexpr char kUndoText[] = "创建实时标注";
constexpr char kRedoText[] = "重做实时标注";

void RequireEditableLayer(SPBasicSuite* basic) {
  ScopedSuite layers(basic, kAILayerSuite, kAILayerSuiteVersion);
  const AILayerSuite* suite = layers.As<AILayerSuite>();
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetCurrentLayer, &layer), "Get destination layer");
  ASBoolean visible = 0, editable = 0;
  ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerVisible, layer, &visible), "Read layer visibility");
  ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerEditable, layer, &editable), "Read layer editability");
  RequireOrThrow(visible != 0 && editable != 0, "Current layer is hidden or locked");
}

}  // namespace

int CommitSceneToArtwork(SPBasicSuite* basic) {
  const InteractionSession& s = Interaction().session;
  RequireOrThrow(GetCurrentDocument(basic) == s.document, "Document changed before commit");
  if (s.liveObject.kind != JsonKind::kNull) {
    const LiveObjectCreationHook hook = ToolsRun().liveObjectCreationHook;
    RequireOrThrow(hook != nullptr, "Editable scenes are unavailable");
    return hook(basic, s.scene, s.points, s.liveObject);
  }
  RequireEditableLayer(basic);
  RequireOrThrow(AnyCommittable(s.items), "No visible items selected for commit");

  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion);
  ScopedPathSuite paths(basic, kAIPathSuite, kAIPathSuiteVersion12);
  ScopedPathStyleSuite styles(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13);
  ScopedUndoSuite undo(basic, kAIUndoSuite, kAIUndoSuiteVersion8);
  const TextEngineSuites text(basic);
  const AIArtSuite* art = arts.As<AIArtSuite>();

  AIArtHandle root = nullptr;
  try {
    {
      HostString undoText(kUndoText);
      HostString redoText(kRedoText);
      ThrowIfSdkError(HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, undoText.get(), redoText.get()),
                      "Set annotation undo label");
    }
    ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, int16_t{kAIGroupArt}, int16_t{kPlaceAboveAll},
                             static_cast<AIArtHandle>(nullptr), &root),
                    "Create annotation root");
    RequireOrThrow(root != nullptr, "No annotation root returned");
    {
      HostString name(s.scene.name);
      ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtName, root, name.get()), "Name annotation root");
    }
    int created = 0;
    for (const SceneItem& item : s.items) {
      created += CreateAnnotationArt(basic, item, root, art, paths.As<AIPathSuite>(), styles.As<AIPathStyleSuite>());
    }
    RequireOrThrow(created > 0, "No annotation objects created");
    return created;
  } catch (...) {
    if (root != nullptr && HostCall(art, &AIArtSuite::DisposeArt, root) != kNoErr) {
      throw std::runtime_error("Annotation creation failed and rollback failed; inspect document before retrying");
    }
    throw;
  }
}

}  // namespace pexa
