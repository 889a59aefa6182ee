// The small host services around a craft run's bundle: the isolation gate, the document's layer
// list with visibility and lock state, a working group made inside a container, and whether art
// lies inside a container.
//
// Every function throws: a failed host call as "<stage> (SDK <code>)", a failed check with its
// own user-visible text.
#pragma once
#include <vector>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/craft_suites.h"
#include "sdk/ai_art_types.h"

namespace pexa {

// Refuses a document in isolation mode ("请先退出隔离模式后再生成") through "AI Isolation Mode"
// 6, else 5; "隔离状态接口不完整" when the host's suite lacks its query. The suite is given back
// before either refusal.
void RequireNotIsolated(const CraftSuites& suites);

// Every layer of the current document, sublayers after their parent, in the host's order: its
// path joins the titles from the top with " / ", and it is excluded when it or a layer above it
// is hidden or locked. "文档图层过多" past 20000 layers, "图层层级过深" past 60 levels of sublayers.
std::vector<LayerRecord> CollectDocumentLayers(const CraftSuites& suites);

// A new empty group as the topmost child of `container`; "铺底工作组归属无效" unless the host put
// it there.
AIArtHandle CreateWorkingGroup(const CraftSuites& suites, AIArtHandle container);

// Whether `container` is `art` or one of its ancestors, looking at most 69 levels up: an art
// deeper than that below anything but the container gives "铺底副本层级过深".
bool IsWithinContainer(const CraftSuites& suites, AIArtHandle art, AIArtHandle container);

}  // namespace pexa
