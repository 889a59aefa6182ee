// The user editing plugin art with the host's own tools: the edit marks the plugin art for update
// and the host sends its group's plug-in "AI Update" at once (simhost/suites/plugin_groups.h).
#pragma once
#include <cstddef>

#include "simhost/host.h"

namespace simhost {

struct PluginArtUserEdit {
  enum Kind {
    kMoveAnchor,    // anchor `anchor` of the edit group's first path moves to `to`, handles with it
    kAddAnchor,     // a corner anchor at `to` is added after the last one of that path
    kAddEditChild,  // a second path (an anchor at `to`) is drawn into the edit group
    kDelete,        // the plugin art is deleted; nothing is left to update
  } kind = kMoveAnchor;
  size_t anchor = 0;
  Point to;
};

// False when `art` is no plugin art of the current document or the edit is not possible.
bool EditPluginArtAsUser(Host& host, ArtId art, const PluginArtUserEdit& edit);

}  // namespace simhost
