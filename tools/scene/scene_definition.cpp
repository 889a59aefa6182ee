// Scene definitions: the checks of the definition and of its steps, then a test build of every
// item against fixed points, so that an item the user reaches only later is checked now.
#include <set>
#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "tools/scene/scene_items.h"
#include "tools/services.h"

namespace pexa {
namespace {
// The refusal text "Expected 1..16 steps" spells this number out, so the two change together.
constexpr size_t kMaxSceneSteps = 16;
constexpr size_t kMaxSceneNameBytes = 128;
constexpr size_t kMaxStepKeyBytes = 64;
constexpr size_t kMaxPromptBytes = 512;

// The tolerance is checked even when snapping is disabled, so a bad value is refused either way.
SnapSettings ParseSnap(const JsonValue& json) {
  RequireOnlyKeys(json, "enabled|tolerancePx");
  SnapSettings snap;
  snap.enabled = OptionalBool(json, "enabled", false);
  snap.tolerancePx = OptionalNumber(json, "tolerancePx", 8);
  RequireOrThrow(snap.tolerancePx >= 1 && snap.tolerancePx <= 16, "Snap tolerancePx must be 1..16 screen pixels");
  return snap;
}

// Reads one step; `keys` holds the keys of the steps before it and gains this one only after every
// check has passed.
SceneStep ParseStep(const JsonValue& json, std::set<std::string>& keys) {
  RequireOnlyKeys(json, "key|prompt|base|constraint|angleStep");
  SceneStep step;
  step.key = AsJsonString(RequireMember(json, "key"));
  step.prompt = OptionalString(json, "prompt", step.prompt);
  step.base = OptionalString(json, "base", "");
  step.constraint = OptionalString(json, "constraint", step.constraint);
  step.angleStep = OptionalNumber(json, "angleStep", step.angleStep);
  // "cursor" is reserved because a point expression resolves that name to the live cursor first,
  // so a step called so could not be referenced.
  RequireOrThrow(step.key != "cursor" && !step.key.empty() && step.key.size() <= kMaxStepKeyBytes &&
                     keys.count(step.key) == 0,
                 "Invalid/duplicate step key");
  RequireOrThrow(step.prompt.size() <= kMaxPromptBytes &&
                     (step.constraint == "free" || step.constraint == "axis" || step.constraint == "angle") &&
                     step.angleStep >= 1 && step.angleStep <= 180,
                 "Invalid step options");
  // The step's own key is not in the set yet, so a step cannot be its own base. With steps "a"
  // then "b", "b" may build on "a" but "a" may not name "b".
  RequireOrThrow(step.base.empty() || keys.count(step.base) != 0, "Step base must reference an earlier point");
  RequireOrThrow(step.constraint == "free" || !step.base.empty(), "Constraint requires base");
  keys.insert(step.key);
  return step;
}

// The cursor at (50, 30) and step i at (13i, 7i), built for step 0 with every item visible.
void TestBuild(const SceneDefinition& scene) {
  // Works on a copy, so the made-up positions never reach the scene that is returned.
  ScenePoints points = scene.points;
  points.cursor = {50, 30};
  // Every step gets a place of its own: the first three lie at (0, 0), (13, 7) and (26, 14).
  // Dividing by the distance between two steps therefore does not fail here for coinciding points.
  for (size_t i = 0; i < scene.steps.size(); ++i) {
    points.named[scene.steps[i].key] = {13.0 * static_cast<double>(i), 7.0 * static_cast<double>(i)};
  }
  // The items are thrown away; what matters is that any failing check or expression throws.
  BuildSceneItems(scene, points, 0, true);
}
}  // namespace

// Checks run in order and the first failure throws, so a definition is returned only when all of
// it has passed, the test build included.
SceneDefinition ParseSceneDefinition(const JsonValue& definition) {
  RequireOnlyKeys(definition, "protocol|name|mode|steps|items|snap|drag|repeatDrag");
  RequireOrThrow(AsJsonNumber(RequireMember(definition, "protocol")) == 1, "Unsupported interactive protocol");
  SceneDefinition scene;
  // BuildSceneItems reads the "items" from here at every build, so this must be set before
  // TestBuild.
  scene.source = definition;
  if (HasMember(definition, "snap")) scene.snap = ParseSnap(RequireMember(definition, "snap"));
  scene.mode = OptionalString(definition, "mode", "artwork");
  scene.name = OptionalString(definition, "name", "Pexa annotation");
  RequireOrThrow(scene.mode == "artwork" || scene.mode == "data", "Unsupported commit mode");
  RequireOrThrow(!scene.name.empty() && scene.name.size() <= kMaxSceneNameBytes, "Invalid scene name");
  const JsonValue& steps = RequireMember(definition, "steps");
  RequireOrThrow(steps.kind == JsonKind::kArray && !steps.items.empty() && steps.items.size() <= kMaxSceneSteps,
                 "Expected 1..16 steps");
  scene.drag = OptionalBool(definition, "drag", false);
  // A drag has just a start and an end, hence exactly two steps, and it is accepted in "data" mode
  // only.
  RequireOrThrow(!scene.drag || (scene.mode == "data" && steps.items.size() == 2), "Drag requires two data points");
  scene.repeatDrag = OptionalBool(definition, "repeatDrag", false);
  RequireOrThrow(!scene.repeatDrag || scene.drag, "Repeated gestures require a drag scene");
  // The steps are parsed in order into scene.points.names, which is both the duplicate check and
  // the list of names that expressions may reference.
  for (const JsonValue& step : steps.items) scene.steps.push_back(ParseStep(step, scene.points.names));
  const JsonValue& items = RequireMember(definition, "items");
  RequireOrThrow(items.kind == JsonKind::kArray && !items.items.empty(), "Scene items required");
  // Comes last because it needs the source, the steps and the full set of names.
  TestBuild(scene);
  return scene;
}

}  // namespace pexa
