// What every "Live Object" reply says of one object: its reference in the current context, its
// stored scene and model, and the points its control path holds now.
#include "core/errors.h"
#include "core/json/json_value.h"
#include "host_services/services.h"
#include "tools/live/live_object.h"

namespace pexa {

JsonValue DescribeLiveObject(AIArtHandle art) {
  RequireOrThrow(IsOwnLiveObject(art), "Select a Pexa editable object");
  JsonValue data = ReadLiveObjectJson(art);
  const SceneDefinition definition = ParseSceneDefinition(RequireMember(data, "scene"));
  JsonValue description = DescribeObjectInContext(art);
  description.members["schema"] = MakeJsonNumber(1);
  description.members["scene"] = std::move(data.members["scene"]);
  description.members["model"] = std::move(data.members["model"]);
  description.members["points"] = NamedPointsToJson(ReadLiveControlPoints(art, definition));
  return description;
}

}  // namespace pexa
